#include "runtime/qt/desktop/wayland_outputs.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrovel::runtime::qt {
namespace {

// One output: its current mode's pixels and its size in the layout, as the compositor tells.
struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* layout = nullptr;
    double pixels = 0; // width x height of the current mode
    double area = 0;   // width x height in the layout
};

struct Outputs {
    zxdg_output_manager_v1* manager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    // The globals a native Qt window needs, as offered.
    bool compositor = false;
    bool sharedMemory = false;
    bool shell = false;
};

using Clock = std::chrono::steady_clock;

// A round trip that gives up at `deadline`: whether the compositor answered by then.
// wl_display_roundtrip would wait for ever on a compositor that accepts and never answers.
bool roundtripBy(wl_display* display, Clock::time_point deadline) {
    bool answered = false;
    static const wl_callback_listener kDone = {
        .done = [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; },
    };
    const std::unique_ptr<wl_callback, decltype(&wl_callback_destroy)> sync(
        wl_display_sync(display), &wl_callback_destroy);
    wl_callback_add_listener(sync.get(), &kDone, &answered);
    const pollfd unanswered{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0};
    while (!answered) {
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                return false;
            }
            continue;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable = unanswered;
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    return true;
}

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
            if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
                static_cast<Output*>(data)->pixels = double(width) * height;
            }
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void*, wl_output*, int32_t) {},
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kLayoutListener = {
    .logical_position = [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
            static_cast<Output*>(data)->area = double(width) * height;
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, uint32_t name, const char* interface,
           uint32_t version) {
            auto& outputs = *static_cast<Outputs*>(data);
            const std::string_view offered(interface);
            if (offered == wl_output_interface.name) {
                auto& output = *outputs.outputs.emplace_back(std::make_unique<Output>());
                output.output = static_cast<wl_output*>(
                    wl_registry_bind(registry, name, &wl_output_interface, 1));
                wl_output_add_listener(output.output, &kOutputListener, &output);
            } else if (offered == zxdg_output_manager_v1_interface.name) {
                outputs.manager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
                    registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2U)));
            } else if (offered == "wl_compositor") {
                outputs.compositor = true;
            } else if (offered == "wl_shm") {
                outputs.sharedMemory = true;
            } else if (offered == "xdg_wm_base") {
                outputs.shell = true;
            }
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

} // namespace

CompositorAnswer askCompositor() {
    if (std::getenv("WAYLAND_SOCKET") != nullptr) {
        return {};
    }
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (display == nullptr) {
        return {};
    }
    // A live compositor answers both round trips in milliseconds, even on a busy machine.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    Outputs found;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    bool answered = roundtripBy(display.get(), deadline); // the globals
    if (answered && found.manager != nullptr) {
        for (const auto& output : found.outputs) {
            output->layout = zxdg_output_manager_v1_get_xdg_output(found.manager, output->output);
            zxdg_output_v1_add_listener(output->layout, &kLayoutListener, output.get());
        }
    }
    answered = answered && roundtripBy(display.get(), deadline); // each output's sizes

    CompositorAnswer answer;
    answer.hostsNativeWindows = answered && found.compositor && found.sharedMemory && found.shell;
    for (const auto& output : found.outputs) {
        if (answered && output->pixels > 0 && output->area > 0) {
            answer.largestOutputScale =
                std::max(answer.largestOutputScale, std::sqrt(output->pixels / output->area));
        }
        if (output->layout != nullptr) {
            zxdg_output_v1_destroy(output->layout);
        }
        wl_output_destroy(output->output);
    }
    if (found.manager != nullptr) {
        zxdg_output_manager_v1_destroy(found.manager);
    }
    wl_registry_destroy(registry);
    return answer;
}

} // namespace kestrovel::runtime::qt

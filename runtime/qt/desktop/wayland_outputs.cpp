#include "runtime/qt/desktop/wayland_outputs.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cmath>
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
};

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
            }
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

} // namespace

double largestOutputScale() {
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (display == nullptr) {
        return 1;
    }
    Outputs found;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    wl_display_roundtrip(display.get()); // the globals
    if (found.manager != nullptr) {
        for (const auto& output : found.outputs) {
            output->layout = zxdg_output_manager_v1_get_xdg_output(found.manager, output->output);
            zxdg_output_v1_add_listener(output->layout, &kLayoutListener, output.get());
        }
    }
    wl_display_roundtrip(display.get()); // each output's mode and layout size

    double largest = 1;
    for (const auto& output : found.outputs) {
        if (output->pixels > 0 && output->area > 0) {
            largest = std::max(largest, std::sqrt(output->pixels / output->area));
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
    return largest;
}

} // namespace kestrovel::runtime::qt

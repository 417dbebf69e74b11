#include "runtime/qt/desktop/wayland_toplevel.h"

#include "xdg-shell-client-protocol.h"

#include "runtime/qt/desktop/qt_wayland_objects.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace kestrovel::runtime::qt {
namespace {

xdg_toplevel* toplevelOf(QWidget& window) {
    QWindow* handle = window.windowHandle();
    return handle != nullptr ? qtToplevelOf(*handle) : nullptr;
}

const wl_registry_listener kDecorationsListener = {
    .global =
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::string_view(interface) == "zxdg_decoration_manager_v1") {
                *static_cast<bool*>(data) = true;
            }
        },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

} // namespace

bool onWaylandCompositor() {
    return qtWaylandDisplay() != nullptr;
}

// On a queue of its own, so that Qt's events on the connection stay Qt's.
bool compositorFramesWindows() {
    wl_display* display = qtWaylandDisplay();
    if (display == nullptr) {
        return false;
    }
    const std::unique_ptr<wl_event_queue, decltype(&wl_event_queue_destroy)> queue(
        wl_display_create_queue(display), &wl_event_queue_destroy);
    auto* onQueue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(onQueue), queue.get());
    const std::unique_ptr<wl_registry, decltype(&wl_registry_destroy)> registry(
        wl_display_get_registry(onQueue), &wl_registry_destroy);
    wl_proxy_wrapper_destroy(onQueue);
    bool offered = false;
    wl_registry_add_listener(registry.get(), &kDecorationsListener, &offered);
    return wl_display_roundtrip_queue(display, queue.get()) >= 0 && offered;
}

// Told in the size Qt told the compositor, read before the limits go (the window keeps it
// until then). Qt tells the compositor of each change of the window's own limits as it is
// made, so for a moment the compositor holds the window free to resize (no least size, then
// no most); the fixed limits follow at once, before the window's next frame.
void fixSizeForCompositorOnly(QWidget& window) {
    xdg_toplevel* toplevel = toplevelOf(window);
    if (toplevel == nullptr) {
        return;
    }
    const QSize fixed = qtCompositorSizeOf(*window.windowHandle());
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    xdg_toplevel_set_min_size(toplevel, fixed.width(), fixed.height());
    xdg_toplevel_set_max_size(toplevel, fixed.width(), fixed.height());
}

void showWindowMenu(QWidget& window, QPoint at) {
    xdg_toplevel* toplevel = toplevelOf(window);
    wl_seat* seat = qtLastInputSeat();
    if (toplevel == nullptr || seat == nullptr) {
        return;
    }
    xdg_toplevel_show_window_menu(toplevel, seat, qtLastInputSerial(), at.x(), at.y());
}

} // namespace kestrovel::runtime::qt

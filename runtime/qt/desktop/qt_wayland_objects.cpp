#include "runtime/qt/desktop/qt_wayland_objects.h"

#include <QGuiApplication>

// Qt's platform headers are private and may change in any release: checked against Qt 6.4.2
// and 6.8.2. What is called through them is virtual, so that the program imports no private
// Qt symbol and its package pins no exact Qt; a change of their shape stops the build here.
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <type_traits>

namespace kestrovel::runtime::qt {
namespace {

static_assert(std::is_same_v<decltype(&QPlatformNativeInterface::nativeResourceForWindow),
                             void* (QPlatformNativeInterface::*)(const QByteArray&, QWindow*)>,
              "Qt's QPlatformNativeInterface::nativeResourceForWindow has changed its shape: "
              "check qt_wayland_objects.cpp against this Qt");
static_assert(
    std::is_same_v<decltype(&QPlatformWindow::geometry), QRect (QPlatformWindow::*)() const>,
    "Qt's QPlatformWindow::geometry has changed its shape: check "
    "qt_wayland_objects.cpp against this Qt");

bool onWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

} // namespace

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// Qt 6.4 has no public interface to its Wayland connection (QNativeInterface::
// QWaylandApplication comes with 6.5).
namespace {

void* integrationResource(const char* name) {
    return onWayland()
               ? QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(name)
               : nullptr;
}

} // namespace

wl_display* qtWaylandDisplay() {
    return static_cast<wl_display*>(integrationResource("wl_display"));
}

wl_seat* qtLastInputSeat() {
    return static_cast<wl_seat*>(integrationResource("wl_seat"));
}

uint32_t qtLastInputSerial() {
    return static_cast<uint32_t>(reinterpret_cast<quintptr>(integrationResource("serial")));
}
#else
namespace {

QNativeInterface::QWaylandApplication* waylandApplication() {
    return qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
}

} // namespace

wl_display* qtWaylandDisplay() {
    auto* application = waylandApplication();
    return application != nullptr ? application->display() : nullptr;
}

wl_seat* qtLastInputSeat() {
    auto* application = waylandApplication();
    return application != nullptr ? application->lastInputSeat() : nullptr;
}

uint32_t qtLastInputSerial() {
    auto* application = waylandApplication();
    return application != nullptr ? application->lastInputSerial() : 0;
}
#endif

// No Qt has a public form of the window's toplevel.
xdg_toplevel* qtToplevelOf(QWindow& window) {
    return onWayland() && window.handle() != nullptr
               ? static_cast<xdg_toplevel*>(
                     QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
                         "xdg_toplevel", &window))
               : nullptr;
}

QSize qtCompositorSizeOf(QWindow& window) {
    return window.handle() != nullptr ? window.handle()->geometry().size() : QSize();
}

} // namespace kestrovel::runtime::qt

#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

#include <functional>

namespace kestrovel::runtime::qt {

// Calls `written` each time the window manager writes the window's WM_STATE, as it does when
// it shows a window again, once Qt has taken that event in: Qt asks for the focus with the
// time of the last event it saw, and that event's is the window manager's newest. Watches
// nothing outside X11.
class WindowStateWatch final : public QAbstractNativeEventFilter {
public:
    WindowStateWatch(QWidget& window, std::function<void()> written);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

private:
    QWidget& window_;
    std::function<void()> written_;
    unsigned wmState_ = 0; // the atom, where there is an X11 connection
};

} // namespace kestrovel::runtime::qt

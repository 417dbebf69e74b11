#pragma once

#include <QAccessible>
#include <QObject>

namespace kestrovel::runtime::qt {

// Tells a screen reader of the active window and its focus once Qt's accessibility bridge has
// connected. Qt connects to the accessibility bus only after the event loop has started, and
// reports a window's activation and focus only as they happen: on a busy two-core machine the
// window was active before the bridge was there, and Orca, running before the program, said
// nothing at launch.
// Qt workaround: 6.4.2 to 6.8.2 (QSpiAccessibleBridge); no QTBUG known, no fix yet.
class ActiveWindowToLateBridge final : public QObject, public QAccessible::ActivationObserver {
public:
    ActiveWindowToLateBridge();
    ~ActiveWindowToLateBridge() override;
    ActiveWindowToLateBridge(const ActiveWindowToLateBridge&) = delete;
    ActiveWindowToLateBridge& operator=(const ActiveWindowToLateBridge&) = delete;

    void accessibilityActiveChanged(bool active) override;
};

} // namespace kestrovel::runtime::qt

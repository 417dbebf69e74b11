#pragma once

#include <QWidget>

namespace kestrovel::runtime::qt {

// Keeps the window out of the taskbar. Qt has no flag for it: on X11 the window gets
// _NET_WM_STATE_SKIP_TASKBAR before it is first mapped (Qt keeps state atoms it finds there);
// elsewhere the tool-window type is what the platform offers.
// Qt workaround: 6.4.2 to 6.8.2 have no skip-taskbar flag; no QTBUG known, no fix yet.
void skipTaskbar(QWidget& window);

} // namespace kestrovel::runtime::qt

#pragma once

#include <QString>

namespace kestrovel::runtime::qt {

// The face Windows draws its own dialogs' text in, as the user's settings name it (Segoe UI
// on Windows 10 and 11, Tahoma under Wine); empty where Windows does not say. Qt starts from
// the face as the settings name it, which under Wine is "MS Shell Dlg", a name Windows
// resolves for its own controls but Qt's font database does not hold, so Qt took whatever
// face it listed first.
// Qt workaround: 6.4.2 to 6.8.2 (systemDefaultFont); no QTBUG known, no fix yet.
QString windowsMessageFace();

} // namespace kestrovel::runtime::qt

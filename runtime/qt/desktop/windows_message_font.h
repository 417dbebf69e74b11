#pragma once

#include <QString>

namespace kestrovel::runtime::qt {

// The face Windows draws its own dialogs' text in, as the user's settings name it (Segoe UI
// on Windows 10 and 11, Tahoma under Wine); empty where Windows does not say. Qt 6.4 starts
// from "MS Shell Dlg" instead, a name Windows resolves for its own controls but Qt's font
// database does not hold, so Qt took whatever face it listed first.
QString windowsMessageFace();

} // namespace kestrovel::runtime::qt

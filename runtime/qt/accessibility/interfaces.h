#pragma once
// What assistive technology sees of the program's window, beyond Qt's own interfaces.

namespace kestrovel::runtime::qt {

// The window as a window; the announcement as a notification; each option with its place in its
// group; each group frame's caption as its text; the text box read whole. Once the QApplication
// exists, so that these come before Qt's own.
void installAccessibleInterfaces();

} // namespace kestrovel::runtime::qt

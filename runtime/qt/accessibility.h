#pragma once
// What assistive technology sees of the program's window, beyond Qt's own interfaces.

namespace kestrovel::runtime::qt {

// The window as a window (a frame), not as the filler Qt reports for a plain top-level
// widget; the announcement as a notification; the text box read whole. Once the
// QApplication exists, so that these come before Qt's own.
void installAccessibleInterfaces();

} // namespace kestrovel::runtime::qt

#pragma once
// What assistive technology sees of the program's window, beyond Qt's own interfaces.

namespace kestrovel::runtime::qt {

// A screen reader started after the program must still find it, as it finds GTK programs:
// Qt 6.4 reads the desktop's "screen reader on" switch once, at start, and never again, so
// the program always registers with the desktop's accessibility bus. Before Qt starts.
void stayReachableByScreenReaders();

// The window as a window (a frame), not as the filler Qt reports for a plain top-level
// widget; the announcement as a notification; the text box read whole. Once the
// QApplication exists, so that these come before Qt's own.
void installAccessibleInterfaces();

} // namespace kestrovel::runtime::qt

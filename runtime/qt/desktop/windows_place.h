#pragma once

#include <QWidget>

namespace kestrovel::runtime::qt {

// Puts a new window where Windows puts one whose program names no place: cascaded from the
// last, as CreateWindow's CW_USEDEFAULT does. Qt's Windows plugin centres every new window
// itself, so a second instance would open exactly over the first, which has no taskbar button
// to bring it back by. A throwaway window made with CW_USEDEFAULT and destroyed at once tells
// the place. Before the window is first shown.
void placeAsWindowsDoes(QWidget& window);

} // namespace kestrovel::runtime::qt

#pragma once

#include <QApplication>

namespace kestrovel::runtime::qt {

// The look every control but the title is measured against: Qt's Fusion style and one small
// UI face, so the fixed layout fits whatever desktop style the user runs; the user's colour
// scheme still applies.
void configureApplication(QApplication& application);

} // namespace kestrovel::runtime::qt

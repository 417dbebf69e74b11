#pragma once
// Qt starts on platforms that cannot show a window of widgets, and the program would run on
// there unseen, for ever: on those it ends with a report instead.

namespace kestrovel::runtime::qt {

// Once Qt runs on its platform; ends the program where that platform shows no such window.
void refuseWindowlessPlatforms();

} // namespace kestrovel::runtime::qt

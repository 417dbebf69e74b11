#pragma once

namespace kestrovel::runtime::qt {

// The look every control but the title is measured against, chosen from the desktop: on
// Windows, Windows' own controls (Qt's windowsvista style), or its classic ones (the windows
// style) where the visual styles would hide the user's colours; elsewhere Qt's Fusion style,
// so the fixed layout fits whatever desktop style the user runs, or the classic style in
// GTK's high-contrast colours where GNOME's switch is on. Otherwise the user's colour scheme
// applies. GNOME's switch is followed while the program runs. Needs the QApplication.
void useTheDesktopsLook();

} // namespace kestrovel::runtime::qt

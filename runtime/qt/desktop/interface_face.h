#pragma once

namespace kestrovel::runtime::qt {

// The default user-interface font, which a window description leaves every control but those
// it gives a font of their own: Windows' own message face at 8 points, the size such layouts
// are drawn for; elsewhere a Helvetica-like face of Windows' narrow measure. Needs the
// QApplication to exist.
void useInterfaceFace();

} // namespace kestrovel::runtime::qt

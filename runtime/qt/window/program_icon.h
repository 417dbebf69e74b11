#pragma once
// The program's icon as the window hands it to the window system: the described icon, and
// once the first frame is drawn the icon theme's other sizes beside it, all PNGs that Qt
// reads itself. The other sizes are read from their files whenever the window system asks
// for one, and not kept: it asks once for each, and the largest alone is 256 KiB decoded.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace kestrovel::runtime::qt {

// The PNG at `path`. Raises RuntimeError where it is missing or cannot be decoded.
QIcon describedIcon(const QString& path);

// `described`'s pixmap with the PNG `files` beside it; the described size stays its own.
QIcon withSizesFrom(const QIcon& described, const QStringList& files);

} // namespace kestrovel::runtime::qt

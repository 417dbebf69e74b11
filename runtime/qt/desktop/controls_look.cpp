#include "runtime/qt/desktop/controls_look.h"

#ifdef _WIN32
#include "runtime/qt/desktop/windows_high_contrast.h"
#else
#include "runtime/qt/desktop/gnome_high_contrast.h"
#endif

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace kestrovel::runtime::qt {

void useTheDesktopsLook() {
#ifdef _WIN32
    const QString style = classicControlsWanted(QGuiApplication::palette())
                              ? QStringLiteral("windows")
                              : QStringLiteral("windowsvista");
#else
    const bool highContrast = gnomeHighContrastOn();
    const QString style = highContrast ? QStringLiteral("windows") : QStringLiteral("Fusion");
#endif
    if (QStyle* chosen = QStyleFactory::create(style)) {
        QApplication::setStyle(chosen);
    }
#ifndef _WIN32
    if (highContrast) {
        QApplication::setPalette(gnomeHighContrastPalette());
    }
#endif
}

} // namespace kestrovel::runtime::qt

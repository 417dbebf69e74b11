#include "runtime/qt/desktop/controls_look.h"

#ifdef _WIN32
#include "runtime/qt/desktop/windows_high_contrast.h"
#else
#include "runtime/qt/desktop/gnome_high_contrast.h"
#endif

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace kestrovel::runtime::qt {
namespace {

// Whether the desktop asks for the classic controls, whose edges are drawn in the scheme's
// colours.
bool classicWanted() {
#ifdef _WIN32
    return classicControlsWanted(QGuiApplication::palette());
#else
    return gnomeHighContrastOn();
#endif
}

void useLook(bool classic) {
#ifdef _WIN32
    const QString style = classic ? QStringLiteral("windows") : QStringLiteral("windowsvista");
#else
    const QString style = classic ? QStringLiteral("windows") : QStringLiteral("Fusion");
#endif
    if (QStyle* chosen = QStyleFactory::create(style)) {
        QApplication::setStyle(chosen);
    }
#ifndef _WIN32
    // Switched off while the program runs, the desktop's own colours come back.
    if (classic) {
        QApplication::setPalette(gnomeHighContrastPalette());
    } else if (QCoreApplication::testAttribute(Qt::AA_SetPalette)) {
        QApplication::setPalette(QPalette());
    }
#endif
}

} // namespace

void useTheDesktopsLook() {
    const bool classic = classicWanted();
    useLook(classic);
#ifndef _WIN32
    // GNOME's switch, turned while the program runs, is followed at once, as GTK's windows
    // follow it; the look changes only when the choice does.
    followGnomeHighContrast([chosen = classic]() mutable {
        const bool wanted = classicWanted();
        if (wanted != std::exchange(chosen, wanted)) {
            useLook(wanted);
        }
    });
#endif
}

} // namespace kestrovel::runtime::qt

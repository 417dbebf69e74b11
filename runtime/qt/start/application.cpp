#include "runtime/qt/start/application.h"

#include "runtime/qt/accessibility/interfaces.h"
#ifdef _WIN32
#include "runtime/qt/desktop/windows_high_contrast.h"
#include "runtime/qt/desktop/windows_message_font.h"
#else
#include "runtime/qt/desktop/gnome_high_contrast.h"
#endif
#include "runtime/qt/faces/installed_face.h"
#include "runtime/qt/text.h"

#include <QFont>
#include <QStyle>
#include <QStyleFactory>
#include <QThreadPool>

namespace kestrovel::runtime::qt {

bool Application::notify(QObject* receiver, QEvent* event) {
#ifndef _WIN32
    if (keypadEnter_.take(receiver, event)) {
        return true;
    }
#endif
    return QApplication::notify(receiver, event);
}

void configureApplication(const ProgramDescription& program) {
    QApplication::setApplicationName(toQString(program.name));
    QGuiApplication::setDesktopFileName(toQString(program.desktopId));
    // Windows' own controls on Windows, the classic ones where its visual styles would hide
    // the user's colours; Fusion elsewhere, whatever style the desktop runs, but for the
    // classic controls in GTK's high-contrast colours where GNOME's switch is on.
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
    installAccessibleInterfaces();
    // Qt's raster engine spreads a large fill (the picture, at every paint) over a pool thread
    // for each core; for a window this small that gains nothing and costs each thread its
    // stack and its malloc arena. One pool thread does it all.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    // The default user-interface font, which a window description leaves every control but
    // those it gives a font of their own: Windows' own message face at 8 points, the size
    // such layouts are drawn for; elsewhere a Helvetica-like face of Windows' narrow measure.
    // Debian's URW fonts have that face in OpenType and in Type 1, and Qt takes the first
    // it is given, Type 1, which FreeType opens and hints more slowly: 1.2 ms more at the
    // first frame. Fontconfig names the OpenType files' foundry after their vendor tag.
#ifdef _WIN32
    QFont ui = QApplication::font();
    if (const QString face = windowsMessageFace(); !face.isEmpty()) {
        ui.setFamilies({face});
    }
#else
    const QString openType = QStringLiteral("Nimbus Sans [UKWN]");
    QFont ui(faceInstalled(openType) ? openType : QStringLiteral("Nimbus Sans"));
#endif
    ui.setPointSizeF(8);
    QApplication::setFont(ui);
}

} // namespace kestrovel::runtime::qt

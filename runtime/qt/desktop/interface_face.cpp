#include "runtime/qt/desktop/interface_face.h"

#ifdef _WIN32
#include "runtime/qt/desktop/windows_message_font.h"
#else
#include "runtime/qt/faces/installed_face.h"
#endif

#include <QApplication>
#include <QFont>

namespace kestrovel::runtime::qt {

void useInterfaceFace() {
#ifdef _WIN32
    QFont ui = QApplication::font();
    if (const QString face = windowsMessageFace(); !face.isEmpty()) {
        ui.setFamilies({face});
    }
#else
    // Debian's URW fonts have the face in OpenType and in Type 1, and Qt takes the first it
    // is given, Type 1, which FreeType opens and hints more slowly, before the first frame.
    // Fontconfig names the OpenType files' foundry after their vendor tag.
    const QString openType = QStringLiteral("Nimbus Sans [UKWN]");
    QFont ui(faceInstalled(openType) ? openType : QStringLiteral("Nimbus Sans"));
#endif
    ui.setPointSizeF(8);
    QApplication::setFont(ui);
}

} // namespace kestrovel::runtime::qt

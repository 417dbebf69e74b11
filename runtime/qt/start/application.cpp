#include "runtime/qt/start/application.h"

#include "runtime/qt/accessibility/interfaces.h"
#include "runtime/qt/desktop/controls_look.h"
#include "runtime/qt/desktop/interface_face.h"
#include "runtime/qt/text.h"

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
    useTheDesktopsLook();
    installAccessibleInterfaces();
    // Qt's raster engine spreads a large fill over a pool thread for each core; for a window
    // this small that gains nothing and costs each thread its stack and its malloc arena.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    useInterfaceFace();
}

} // namespace kestrovel::runtime::qt

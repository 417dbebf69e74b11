#pragma once

#include "runtime/program_description.h"
#ifndef _WIN32
#include "runtime/qt/accessibility/keypad_enter.h"
#include "runtime/qt/accessibility/late_bridge.h"
#endif

#include <QApplication>

namespace kestrovel::runtime::qt {

// The QApplication the program runs. On Linux, a keypad Enter reaches a screen reader by its
// own name before Qt's bridge, which watches every event the application has, can name it
// "Return"; and a bridge that connects after the window is active still hears of it.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

#ifndef _WIN32
private:
    KeypadEnterToListeners keypadEnter_;
    ActiveWindowToLateBridge lateBridge_;
#endif
};

// The application as the program runs it, each step its room's: named as the program's
// description names it, in the desktop's look, with the runtime's accessible interfaces for
// screen readers, painting on one thread, in the user-interface face. The tests and the
// benchmarks set it up the same way. Needs the QApplication to exist.
void configureApplication(const ProgramDescription& program);

} // namespace kestrovel::runtime::qt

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

// Names the application as the program's description does, gives screen readers the
// runtime's own accessible interfaces, and sets the look every control but the title is
// measured against: on Windows, Windows' own controls (Qt's windowsvista style, or its
// classic windows style where the visual styles would hide the user's colours); elsewhere
// Qt's Fusion style, so the fixed layout fits whatever desktop style the user runs, or the
// classic style in GTK's high-contrast colours where GNOME's switch is on; and one small UI
// face. Otherwise the user's colour scheme applies.
// Needs the QApplication to exist.
void configureApplication(const ProgramDescription& program);

} // namespace kestrovel::runtime::qt

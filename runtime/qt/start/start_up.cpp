#include "runtime/start_up.h"

#include "runtime/exit_status.h"
#include "runtime/process/heap.h"
#include "runtime/qt/desktop/desktops.h"
#include "runtime/qt/reports/error_report.h"
#include "runtime/qt/reports/fatal_messages.h"
#include "runtime/qt/start/application.h"
#include "runtime/qt/start/stuck_start_watch.h"
#include "runtime/qt/start/windowless_platforms.h"
#include "runtime/qt/window/form_adapter.h"
#ifndef _WIN32
#include "runtime/qt/desktop/environment.h"
#include "runtime/qt/reports/lost_x_display.h"
#endif
#include "runtime/process/standard_streams.h"
#include "runtime/process/system_limits.h"
#include "runtime/random/system_uniform_draw.h"
#include "runtime/runtime_error.h"

#include <QApplication>

#include <cstdlib>
#include <string>

namespace kestrovel::runtime {
namespace {

// The whole start, in order; each step is its room's.
int run(const ProgramDescription& program) {
    // The process, before any library starts and trips on it.
    openMissingStandardStreams();
    ignoreSignalsOfFailedWrites();
    tuneHeap();
    try {
        meetSystemLimits();
    } catch (const RuntimeError& error) {
        printReportLine(program.executable, error); // no window can show before the limits
        return kEndedByError;
    }
    // Reports for a start that Qt ends or that never ends.
    qt::FatalMessageReport fatalMessages(program.executable);
    qt::StuckStartWatch stuckStart(program.executable);
#ifndef _WIN32
    qt::LostXDisplayReport lostXDisplay(program.executable);
#endif
    // The desktop the window is framed for, and the environment Qt starts in there.
    const qt::Desktop& desktop = qt::currentDesktop();
#ifndef _WIN32
    qt::prepareDesktopEnvironment(desktop);
#endif

    // Qt, on its display server; the program has no command line: Qt sees only its name.
    std::string name(program.executable);
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    qt::Application application(argc, argv);
    fatalMessages.windowSystemStarted();
#ifndef _WIN32
    lostXDisplay.platformChosen(QGuiApplication::platformName().toStdString());
#endif
    qt::refuseWindowlessPlatforms();
    stuckStart.endWhenTheEventLoopWaits();
    qt::configureApplication(program);

    // The window, until the program ends.
    int status = kEndedByError;
    qt::reportingErrors(program, nullptr, [&] {
        SystemUniformDraw draws;
        qt::FormAdapter form(program, draws, desktop);
        form.window().show();
        status = QApplication::exec();
    });
    return status;
}

} // namespace

void startUp(const ProgramDescription& program) {
    std::exit(run(program));
}

} // namespace kestrovel::runtime

#include "runtime/start_up.h"

#include "runtime/qt/application_setup.h"
#include "runtime/qt/desktop.h"
#include "runtime/qt/error_report.h"
#include "runtime/qt/form_runtime.h"
#include "runtime/qt/qt_messages.h"
#ifndef _WIN32
#include "runtime/qt/desktop_bus.h"
#endif
#include "runtime/standard_streams.h"
#include "runtime/system_uniform_draw.h"

#include <QApplication>

#include <cstdlib>
#include <string>

namespace kestrovel::runtime {
namespace {

int run(const ProgramDescription& program) {
    openMissingStandardStreams();
    qt::QtMessageReport qtMessages(program.executable);
#ifndef _WIN32
    // What Qt reads from the Linux desktop's environment as it starts.
    qt::preventSessionBusAutolaunch();
    qt::stayReachableByScreenReaders();
    qt::preferXWayland();
#endif

    // The program has no command line: Qt sees only the program's name.
    std::string name(program.executable);
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    QApplication application(argc, argv);
    qtMessages.windowSystemStarted();
    qt::configureApplication(program);

    int status = qt::FormRuntime::kEndedByError;
    qt::reportingErrors(program, nullptr, [&] {
        SystemUniformDraw draws;
        qt::FormRuntime runtime(program, draws);
        runtime.window().show();
        status = QApplication::exec();
    });
    return status;
}

} // namespace

void startUp(const ProgramDescription& program) {
    std::exit(run(program));
}

} // namespace kestrovel::runtime

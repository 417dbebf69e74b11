#include "runtime/program.h"
#include "runtime/qt/application_setup.h"
#include "runtime/qt/error_report.h"
#include "runtime/qt/form_runtime.h"

#include <QApplication>

#include <cstdlib>

namespace kestrovel::runtime {
namespace {

int run(const ProgramDescription& program) {
    // The program has no command line: Qt sees only the program's name.
    int argc = 1;
    char name[] = "kestrovel";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    qt::configureApplication(application);
    try {
        UniformSequence draws;
        qt::FormRuntime runtime(program, draws);
        runtime.window().show();
        return QApplication::exec();
    } catch (const RuntimeError& error) {
        qt::reportError(error, nullptr);
    } catch (const std::exception& error) {
        qt::reportError(RuntimeError(ErrorNumber::unexpected, error.what()), nullptr);
    }
    return qt::FormRuntime::kEndedByError;
}

} // namespace

void startUp(const ProgramDescription& program) {
    std::exit(run(program));
}

} // namespace kestrovel::runtime

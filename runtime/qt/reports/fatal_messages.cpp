#include "runtime/qt/reports/fatal_messages.h"

#include "runtime/exit_status.h"
#include "runtime/qt/reports/displays_tried.h"
#include "runtime/runtime_error.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <string>

namespace kestrovel::runtime::qt {
namespace {

// Qt's message handler is a plain function with no context of its own, so what it needs
// lives here, set once by the one FatalMessageReport.
struct HandlerState {
    QtMessageHandler qtOwn = nullptr;
    std::string executable;
    bool windowSystemStarted = false;
};
HandlerState state;

[[noreturn]] void endWith(const RuntimeError& error) {
    printReportLine(state.executable, error);
    std::_Exit(kEndedByError);
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        state.qtOwn(type, context, message);
        return;
    }
    if (!state.windowSystemStarted) {
        endWith(RuntimeError(ErrorNumber::noDisplay, "no display could be opened for the window (" +
                                                         displaysTried() +
                                                         "); nothing was changed"));
    }
    endWith(
        RuntimeError(ErrorNumber::unexpected, "an unexpected failure: " + message.toStdString()));
}

} // namespace

FatalMessageReport::FatalMessageReport(std::string_view executable) {
    state.executable = executable;
    state.windowSystemStarted = false;
    state.qtOwn = qInstallMessageHandler(handle);
}

FatalMessageReport::~FatalMessageReport() {
    qInstallMessageHandler(state.qtOwn);
}

void FatalMessageReport::windowSystemStarted() {
    state.windowSystemStarted = true;
}

} // namespace kestrovel::runtime::qt

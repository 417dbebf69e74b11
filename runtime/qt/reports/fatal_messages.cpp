#include "runtime/qt/reports/fatal_messages.h"

#include "runtime/exit_status.h"
#include "runtime/qt/reports/displays_tried.h"
#include "runtime/runtime_error.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <atomic>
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
    std::atomic<int> warningsToFatal = 0;  // counted down by each warning; 0: none is fatal
    std::atomic<int> criticalsToFatal = 0; // and by each critical message, in any thread
};
HandlerState state;

// QT_FATAL_WARNINGS and QT_FATAL_CRITICALS, read as Qt reads them: the message that brings
// the count to 1 is fatal (a value that is no number counts as 1).
int fatalCount(const char* variable) {
    if (qEnvironmentVariableIsEmpty(variable)) {
        return 0;
    }
    bool isNumber = false;
    const int count = qEnvironmentVariable(variable).toInt(&isNumber, 0);
    return isNumber ? count : 1;
}

// Whether Qt makes this message fatal, counting it down as Qt does. Qt would abort with a
// core once the handler returns; the program reports it instead.
bool madeFatal(std::atomic<int>& count) {
    int left = count.load();
    while (left != 0 && !count.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

[[noreturn]] void endWith(const RuntimeError& error) {
    printReportLine(state.executable, error);
    std::_Exit(kEndedByError);
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        state.qtOwn(type, context, message);
        if (type == QtWarningMsg && madeFatal(state.warningsToFatal)) {
            endWith(RuntimeError(ErrorNumber::unexpected,
                                 "a warning made fatal by QT_FATAL_WARNINGS: " +
                                     message.toStdString()));
        }
        if (type == QtCriticalMsg && madeFatal(state.criticalsToFatal)) {
            endWith(RuntimeError(ErrorNumber::unexpected,
                                 "a critical message made fatal by QT_FATAL_CRITICALS: " +
                                     message.toStdString()));
        }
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
    state.warningsToFatal = fatalCount("QT_FATAL_WARNINGS");
    state.criticalsToFatal = fatalCount("QT_FATAL_CRITICALS");
    state.qtOwn = qInstallMessageHandler(handle);
}

FatalMessageReport::~FatalMessageReport() {
    qInstallMessageHandler(state.qtOwn);
}

void FatalMessageReport::windowSystemStarted() {
    state.windowSystemStarted = true;
}

void endAsUnshowable(std::string_view why) {
    endWith(RuntimeError(ErrorNumber::noDisplay,
                         "the window cannot be shown on " +
                             displayInUse(QGuiApplication::platformName().toStdString()) + ": " +
                             std::string(why) + "; nothing was changed"));
}

} // namespace kestrovel::runtime::qt

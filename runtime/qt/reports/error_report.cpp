#include "runtime/qt/reports/error_report.h"

#include "runtime/qt/text.h"
#include "runtime/runtime_error.h"

#include <QMessageBox>

#include <exception>
#include <new>
#include <string>

namespace kestrovel::runtime::qt {
namespace {

void report(const RuntimeError& error, const ProgramDescription& program, QWidget* parent) {
    printReportLine(program.executable, error);
    QMessageBox box(QMessageBox::Critical, toQString(program.name),
                    QString::fromStdString(reportLine(error)), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

bool reportingErrors(const ProgramDescription& program, QWidget* parent,
                     const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const RuntimeError& error) {
        report(error, program, parent);
    } catch (const std::bad_alloc&) {
        // The program keeps no data, so running out of memory loses nothing.
        report(RuntimeError(ErrorNumber::outOfMemory,
                            "not enough memory to carry out the last action; nothing was lost"),
               program, parent);
    } catch (const std::exception& error) {
        report(RuntimeError(ErrorNumber::unexpected,
                            std::string("an unexpected failure: ") + error.what()),
               program, parent);
    }
    return false;
}

} // namespace kestrovel::runtime::qt

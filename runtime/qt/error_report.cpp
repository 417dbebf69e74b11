#include "runtime/qt/error_report.h"

#include <QMessageBox>

#include <cstdio>

namespace kestrovel::runtime::qt {

void reportError(const RuntimeError& error, QWidget* parent) {
    const std::string line = reportLine(error);
    std::fprintf(stderr, "kestrovel: %s\n", line.c_str());
    std::fflush(stderr);

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kestrovel"),
                    QString::fromStdString(line), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace kestrovel::runtime::qt

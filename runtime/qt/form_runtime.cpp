#include "runtime/qt/form_runtime.h"

#include "runtime/qt/build_window.h"
#include "runtime/qt/error_report.h"
#include "runtime/qt/qt_control.h"
#include "runtime/qt/text.h"
#include "runtime/runtime_error.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <algorithm>
#include <string>

namespace kestrovel::runtime::qt {
namespace {

RuntimeError noSuchControl(std::string_view name, std::string_view why) {
    return RuntimeError(ErrorNumber::noSuchControl,
                        "control " + std::string(name) + " " + std::string(why));
}

} // namespace

FormRuntime::FormRuntime(const ProgramDescription& program, UniformDraw& draws)
    : program_(program), draws_(draws), window_(buildWindow(program.startupWindow)) {
    for (const ControlRecord& record : program_.startupWindow.controls) {
        controls_.push_back(
            {record.name, record.kind, window_->findChild<QWidget*>(toQString(record.name))});
    }
    for (const ClickBinding& click : program_.clicks) {
        auto* button = window_->findChild<QAbstractButton*>(toQString(click.control));
        if (button == nullptr) {
            throw noSuchControl(click.control, "has a click handler but is not a button");
        }
        QObject::connect(button, &QAbstractButton::clicked, window_.get(),
                         [this, handler = click.handler] { deliver(handler); });
    }
}

ControlRef FormRuntime::fetch(std::string_view name) {
    const auto entry = std::ranges::find(controls_, name, &Entry::name);
    if (entry == controls_.end()) {
        throw noSuchControl(name, "is not on the window");
    }
    return std::make_unique<QtControl>(*entry->widget, entry->name, entry->kind);
}

void FormRuntime::endProgram() {
    end(kEndedNormally);
}

// A handler runs to completion before the next event; nothing here pumps messages. No
// exception may cross Qt's event loop, so every one ends in the report.
void FormRuntime::deliver(const ClickHandler& handler) {
    if (ending_) {
        return;
    }
    if (!reportingErrors(program_, window_.get(), [&] { handler(*this); })) {
        end(kEndedByError); // nothing of the window is handled after the error
    }
}

void FormRuntime::end(int status) {
    ending_ = true;
    QCoreApplication::exit(status);
}

} // namespace kestrovel::runtime::qt

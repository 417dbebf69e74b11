#include "runtime/qt/window/form_adapter.h"

#include "runtime/exit_status.h"
#include "runtime/qt/reports/error_report.h"
#include "runtime/qt/text.h"
#include "runtime/qt/window/build_window.h"
#include "runtime/runtime_error.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QRadioButton>

#include <algorithm>
#include <string>

namespace kestrovel::runtime::qt {
namespace {

RuntimeError noSuchControl(std::string_view name, std::string_view why) {
    return RuntimeError(ErrorNumber::noSuchControl,
                        "control " + std::string(name) + " " + std::string(why));
}

} // namespace

FormAdapter::FormAdapter(const ProgramDescription& program, UniformDraw& draws,
                         const Desktop& desktop)
    : program_(program), draws_(draws), window_(buildWindow(program.startupWindow, desktop)),
      announcement_(new Announcement(window_.get())) {
    for (const ControlRecord& record : program_.startupWindow.controls) {
        controls_.push_back(
            {record.name, record.kind, window_->findChild<QWidget*>(toQString(record.name))});
    }
    for (const ClickBinding& click : program_.clicks) {
        auto* button = window_->findChild<QAbstractButton*>(toQString(click.control));
        if (button == nullptr) {
            throw noSuchControl(click.control, "has a click handler but is not a button");
        }
        const auto& controls = program_.startupWindow.controls;
        const auto record = std::ranges::find(controls, click.control, &ControlRecord::name);
        const std::span<const ClickHint> hints =
            record != controls.end() ? record->details.clickHints : std::span<const ClickHint>();
        for (const ClickHint& hint : hints) {
            for (std::string_view group : hint.unchosen) {
                const auto entry = std::ranges::find(controls_, group, &Entry::name);
                if (entry == controls_.end() || entry->kind != ControlKind::groupFrame) {
                    throw noSuchControl(group, "is named by a hint but is not a group frame");
                }
            }
        }
        QObject::connect(button, &QAbstractButton::clicked, window_.get(),
                         [this, handler = click.handler, hints] { deliver(handler, hints); });
    }
}

ControlRef FormAdapter::fetch(std::string_view name) {
    const auto entry = std::ranges::find(controls_, name, &Entry::name);
    if (entry == controls_.end()) {
        throw noSuchControl(name, "is not on the window");
    }
    return std::make_unique<ControlAdapter>(*entry->widget, entry->name, entry->kind, written_);
}

void FormAdapter::endProgram() {
    end(kEndedNormally);
}

// A handler runs to completion before the next event; nothing here pumps messages. No
// exception may cross Qt's event loop, so every one ends in the report.
void FormAdapter::deliver(const ClickHandler& handler, std::span<const ClickHint> hints) {
    if (ending_) {
        return;
    }
    written_.clear();
    if (!reportingErrors(program_, window_.get(), [&] { handler(*this); })) {
        end(kEndedByError); // nothing of the window is handled after the error
        return;
    }
    if (ending_) {
        return;
    }
    for (const QLineEdit* box : written_) {
        if (!box->hasFocus()) {
            announcement_->announce(box->text());
        }
    }
    if (written_.empty()) {
        const auto told = std::ranges::find_if(hints, [this](const ClickHint& hint) {
            return std::ranges::all_of(
                hint.unchosen, [this](std::string_view group) { return nothingSelectedIn(group); });
        });
        if (told != hints.end()) {
            announcement_->announce(toQString(told->text));
        }
    }
}

// `group` is a group frame: the hints were checked as the window was built.
bool FormAdapter::nothingSelectedIn(std::string_view group) const {
    const auto entry = std::ranges::find(controls_, group, &Entry::name);
    const QList<QRadioButton*> options = entry->widget->findChildren<QRadioButton*>();
    return std::ranges::none_of(options, &QRadioButton::isChecked);
}

void FormAdapter::end(int status) {
    ending_ = true;
    QCoreApplication::exit(status);
}

} // namespace kestrovel::runtime::qt

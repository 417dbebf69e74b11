#pragma once
// The real frmDice, built by the runtime on the offscreen platform as for a desktop without a
// row of its own (desktops.h), with a uniform source
// the test controls; and the user's gestures on it, done with real mouse events.

#include "program/program.h"
#include "runtime/program_description.h"
#include "runtime/qt/window/form_adapter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace kestrovel::testing {

// The program with one click bound to a stand-in handler.
inline runtime::ProgramDescription withClick(runtime::ProgramDescription program,
                                             std::string_view control,
                                             runtime::ClickHandler handler) {
    const auto binding =
        std::ranges::find(program.clicks, control, &runtime::ClickBinding::control);
    if (binding == program.clicks.end()) {
        qFatal("the program binds no click of %s", std::string(control).c_str());
    }
    binding->handler = std::move(handler);
    return program;
}

class RunningWindow {
public:
    RunningWindow(runtime::UniformDraw& draws,
                  const runtime::ProgramDescription& program = program::kestrovelDescription())
        : form_(program, draws, runtime::qt::kOtherDesktop) {
        window().show();
        if (!QTest::qWaitForWindowExposed(&window())) {
            qFatal("the window was never exposed");
        }
    }

    QWidget& window() { return form_.window(); }

    template <typename T = QWidget> T& control(const char* name) {
        auto* found = window().findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return *found;
    }

    // Clicks where a user would: an option on its selector (with the Fusion style only the
    // selector and caption take a click), a button in its middle.
    void click(const char* name) {
        auto& button = control<QAbstractButton>(name);
        QPoint at = button.rect().center();
        if (auto* option = qobject_cast<QRadioButton*>(&button)) {
            QStyleOptionButton style;
            style.initFrom(option);
            at = option->style()
                     ->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option)
                     .center();
        }
        QTest::mouseClick(&button, Qt::LeftButton, {}, at);
    }

    QString display() { return control<QLineEdit>("txtDisp").text(); }

    // The option buttons of a group frame, in the window's order.
    QList<QRadioButton*> options(const char* group) {
        return control(group).findChildren<QRadioButton*>();
    }

private:
    runtime::qt::FormAdapter form_;
};

// What an option means, read from its caption as the user reads it: the count group's "3" is
// three rolls, the die group's "d8" a die of faces 1 to 8. 0 for a caption of neither form.
inline int rollsCaptioned(const QAbstractButton& option) {
    return option.text().toInt();
}
inline int facesCaptioned(const QAbstractButton& option) {
    return option.text().startsWith(u'd') ? option.text().mid(1).toInt() : 0;
}

} // namespace kestrovel::testing

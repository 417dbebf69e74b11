#include "runtime/qt/window/build_window.h"

#include "runtime/qt/controls/colours.h"
#include "runtime/qt/controls/group_frame.h"
#include "runtime/qt/controls/label.h"
#include "runtime/qt/controls/option_button.h"
#include "runtime/qt/controls/push_button.h"
#include "runtime/qt/controls/text_box.h"
#include "runtime/qt/faces/installed_face.h"
#include "runtime/qt/text.h"
#include "runtime/qt/window/resource_bytes.h"
#include "runtime/runtime_error.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace kestrovel::runtime::qt {
namespace {

QWidget* makeControl(const ControlRecord& record, FormWindow& window, QWidget* container) {
    const QString caption = toQString(record.caption);
    switch (record.kind) {
    case ControlKind::label: {
        auto behind = [&window, container](const QRect& area) {
            return container == &window ? window.shadeBehind(area)
                                        : container->palette().color(container->backgroundRole());
        };
        auto* label = new Label(caption, container, behind);
        const Qt::Alignment across =
            record.details.alignment == Alignment::centre ? Qt::AlignHCenter : Qt::AlignLeft;
        label->setAlignment(across | Qt::AlignTop);
        return label;
    }
    case ControlKind::groupFrame:
        return new GroupFrame(caption, container);
    case ControlKind::optionButton:
        return new OptionButton(caption, container);
    case ControlKind::button:
        return new PushButton(caption, container);
    case ControlKind::textBox:
        return new TextBox(caption, container);
    }
    throw RuntimeError(ErrorNumber::badDescription,
                       "unknown kind of control " + std::string(record.name));
}

void applyColours(QWidget& widget, const ControlRecord& record) {
    setColour(widget, Layer::back, record.back);
    setColour(widget, Layer::fore, record.fore);
    widget.setAutoFillBackground(record.details.backStyle == BackStyle::opaque);
}

// Faces that stand in where a described face is not installed, each carried inside the
// program so that it is there on every system (Windows has no face of Century Gothic's kind
// unless Office brought it); after it Qt falls back to the default sans.
struct StandIn {
    std::string_view face;
    std::string_view standIn;  // its family name
    std::string_view resource; // its file
};

constexpr auto kStandIns = std::to_array<StandIn>({
    // A geometric sans of the same family look: Debian's TeX Gyre Adventor, cut to the
    // Western characters and named anew (faces/subset_face.py).
    {"Century Gothic", "Kestrovel Title", ":/faces/kestrovel-title.otf"},
});

// The described face where it is installed, else its stand-in, loaded the first time it is
// needed. One family, not a list: for each family of a list that is not installed,
// and for any after it, Qt sorts every installed face for fallbacks, which is slow.
QString faceFor(std::string_view face) {
    const QString described = toQString(face);
    const auto* standIn = std::ranges::find(kStandIns, face, &StandIn::face);
    if (standIn == kStandIns.end() || faceInstalled(described)) {
        return described;
    }
    const QString family = toQString(standIn->standIn);
    if (!faceInstalled(family) &&
        QFontDatabase::addApplicationFont(toQString(standIn->resource)) < 0) {
        raiseUnusableResource("load", "face " + std::string(standIn->resource));
    }
    return family;
}

QFont fontFor(const Font& font) {
    QFont qfont(faceFor(font.face));
    qfont.setPointSizeF(font.centipoints / 100.0);
    qfont.setWeight(static_cast<QFont::Weight>(font.weight));
    return qfont;
}

QWidget* containerOf(FormWindow& window, const WindowDescription& description,
                     const ControlRecord& record) {
    if (record.container == description.window.name) {
        return &window;
    }
    auto* container = window.findChild<GroupFrame*>(toQString(record.container));
    if (container == nullptr) {
        throw RuntimeError(ErrorNumber::badDescription,
                           std::string(record.name) + " names " + std::string(record.container) +
                               ", which is not a group frame built before it");
    }
    return container;
}

} // namespace

std::unique_ptr<FormWindow> buildWindow(const WindowDescription& description,
                                        const Desktop& desktop) {
    // The described fonts, and with them any stand-in face, before anything measures text:
    // registering a face empties Qt's font cache, and each face loaded before it would be
    // opened and measured again.
    std::map<const Font*, QFont> fonts;
    for (const ControlRecord& record : description.controls) {
        if (const Font* font = record.details.font; font != nullptr && !fonts.contains(font)) {
            fonts.emplace(font, fontFor(*font));
        }
    }
    auto window =
        std::make_unique<FormWindow>(description.window, windowFrame(description.window, desktop));

    // Qt's tab chain and first focus follow creation order, so controls are created by tab
    // index; containers come before their contents in that order.
    std::vector<const ControlRecord*> byTabIndex;
    for (const ControlRecord& record : description.controls) {
        byTabIndex.push_back(&record);
    }
    std::ranges::sort(byTabIndex, {}, &ControlRecord::tabIndex);

    QWidget* firstFocus = nullptr;
    for (const ControlRecord* record : byTabIndex) {
        QWidget* control =
            makeControl(*record, *window, containerOf(*window, description, *record));
        if (firstFocus == nullptr && (control->focusPolicy() & Qt::TabFocus) != 0) {
            firstFocus = control;
        }
        control->setObjectName(toQString(record->name));
        const QPoint origin =
            control->parentWidget() == window.get() ? window->clientOrigin() : QPoint(0, 0);
        control->setGeometry(origin.x() + pixels(record->left), origin.y() + pixels(record->top),
                             pixels(record->width), pixels(record->height));
        applyColours(*control, *record);
        const ControlDetails& details = record->details;
        if (details.font != nullptr) {
            control->setFont(fonts.at(details.font));
        }
        if (!details.accessibleName.empty()) {
            control->setAccessibleName(toQString(details.accessibleName));
        }
    }
    if (firstFocus != nullptr) {
        firstFocus->setFocus(Qt::OtherFocusReason);
    }
    return window;
}

} // namespace kestrovel::runtime::qt

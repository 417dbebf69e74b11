#include "runtime/qt/accessibility/accessible_option.h"

#include "runtime/qt/controls/option_button.h"

namespace kestrovel::runtime::qt {

AccessibleOption::AccessibleOption(QRadioButton* option)
    : QAccessibleWidget(option, QAccessible::RadioButton) {}

QRadioButton* AccessibleOption::option() const {
    return static_cast<QRadioButton*>(widget());
}

QString AccessibleOption::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name:
        return option()->accessibleName().isEmpty() ? option()->text() : option()->accessibleName();
    case QAccessible::Description: {
        const QList<QRadioButton*> group = groupOf(*option());
        return QStringLiteral("%1 of %2").arg(group.indexOf(option()) + 1).arg(group.size());
    }
    default:
        return QAccessibleWidget::text(kind);
    }
}

QAccessible::State AccessibleOption::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = option()->isChecked();
    return state;
}

QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleOption::relations(QAccessible::Relation match) const {
    auto relations = QAccessibleWidget::relations(match);
    const QObject* frame = option()->parentWidget();
    relations.removeIf([frame](const auto& relation) {
        return relation.second == QAccessible::Label && relation.first->object() == frame;
    });
    return relations;
}

QStringList AccessibleOption::actionNames() const {
    QStringList names;
    if (option()->isEnabled()) {
        names << toggleAction();
    }
    return names << QAccessibleWidget::actionNames();
}

void AccessibleOption::doAction(const QString& actionName) {
    if (actionName == toggleAction() && option()->isEnabled()) {
        option()->click(); // a click selects it; nothing deselects an option of a group
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace kestrovel::runtime::qt

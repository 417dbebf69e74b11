#pragma once
// An option button as assistive technology reads it. Qt labels every option by its group
// frame, so a screen reader says the group's name again at each arrow, and it has no
// member-of relation, so a screen reader cannot tell an option's place in its group. This one
// is labelled by nothing but its caption, leaving the group's name to be said once, on entering
// the frame; and its description tells its place, as "3 of 10", where a screen reader reads a
// group's size. Otherwise it is Qt's option: checkable, checked when selected, toggled by its
// action. It serves any QRadioButton, as the runtime's options are its only ones: Qt asks for
// an option's interface while the QRadioButton is still being built, before it is one of
// ours.
// Qt workaround: 6.4.2 to 6.8.2 (QAccessibleWidget::relations); no QTBUG known, no fix yet.

#include <QAccessibleWidget>
#include <QRadioButton>

namespace kestrovel::runtime::qt {

class AccessibleOption final : public QAccessibleWidget {
public:
    explicit AccessibleOption(QRadioButton* option);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QRadioButton* option() const;
};

} // namespace kestrovel::runtime::qt

#include "runtime/qt/accessibility/interfaces.h"

#include "runtime/qt/accessibility/accessible_option.h"
#include "runtime/qt/accessibility/accessible_text_box.h"
#include "runtime/qt/accessibility/announcement.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kestrovel::runtime::qt {
namespace {

QAccessibleInterface* accessibleAnnouncement(const QString&, QObject* object) {
    auto* announcement = dynamic_cast<Announcement*>(object);
    return announcement != nullptr ? new QAccessibleWidget(announcement, QAccessible::Notification)
                                   : nullptr;
}

QAccessibleInterface* accessibleTextBox(const QString&, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    return box != nullptr ? new AccessibleTextBox(box) : nullptr;
}

QAccessibleInterface* accessibleOption(const QString&, QObject* object) {
    auto* option = qobject_cast<QRadioButton*>(object);
    return option != nullptr ? new AccessibleOption(option) : nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    QAccessible::installFactory(accessibleAnnouncement);
    QAccessible::installFactory(accessibleOption);
    QAccessible::installFactory(accessibleTextBox);
}

} // namespace kestrovel::runtime::qt

#include "runtime/qt/accessibility.h"

#include "runtime/qt/accessible_text_box.h"
#include "runtime/qt/announcement.h"
#include "runtime/qt/form_window.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kestrovel::runtime::qt {
namespace {

QAccessibleInterface* accessibleFormWindow(const QString&, QObject* object) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

QAccessibleInterface* accessibleAnnouncement(const QString&, QObject* object) {
    auto* announcement = dynamic_cast<Announcement*>(object);
    return announcement != nullptr ? new QAccessibleWidget(announcement, QAccessible::Notification)
                                   : nullptr;
}

QAccessibleInterface* accessibleTextBox(const QString&, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    return box != nullptr ? new AccessibleTextBox(box) : nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    QAccessible::installFactory(accessibleFormWindow);
    QAccessible::installFactory(accessibleAnnouncement);
    QAccessible::installFactory(accessibleTextBox);
}

} // namespace kestrovel::runtime::qt

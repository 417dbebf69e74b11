#include "runtime/qt/accessibility/interfaces.h"

#include "runtime/qt/accessibility/accessible_group_frame.h"
#include "runtime/qt/accessibility/accessible_option.h"
#include "runtime/qt/accessibility/accessible_text_box.h"
#include "runtime/qt/accessibility/announcement.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kestrovel::runtime::qt {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
QAccessibleInterface* accessibleAnnouncement(const QString&, QObject* object) {
    auto* announcement = dynamic_cast<Announcement*>(object);
    return announcement != nullptr ? new QAccessibleWidget(announcement, QAccessible::Notification)
                                   : nullptr;
}
#endif

// A plain widget that is a window (the program's; a message box is a dialog of its own kind)
// is a window to screen readers too, not the filler Qt reports for it, and hears of its own
// activation, which Qt's bridge sends for windows alone.
// Qt workaround: 6.4.2 to 6.8.2 (a plain QWidget's role is Client); no QTBUG known, no fix yet.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return className == QLatin1String("QWidget") && widget != nullptr && widget->isWindow()
               ? new QAccessibleWidget(widget, QAccessible::Window)
               : nullptr;
}

QAccessibleInterface* accessibleTextBox(const QString&, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    return box != nullptr ? new AccessibleTextBox(box) : nullptr;
}

QAccessibleInterface* accessibleGroupFrame(const QString&, QObject* object) {
    auto* frame = qobject_cast<QGroupBox*>(object);
    return frame != nullptr ? new AccessibleGroupFrame(frame) : nullptr;
}

QAccessibleInterface* accessibleOption(const QString&, QObject* object) {
    auto* option = qobject_cast<QRadioButton*>(object);
    return option != nullptr ? new AccessibleOption(option) : nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    QAccessible::installFactory(accessibleWindow);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(accessibleAnnouncement);
#endif
    QAccessible::installFactory(accessibleOption);
    QAccessible::installFactory(accessibleGroupFrame);
    QAccessible::installFactory(accessibleTextBox);
}

} // namespace kestrovel::runtime::qt

#include "runtime/qt/accessibility/announcement.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

namespace kestrovel::runtime::qt {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

Announcement::Announcement(QWidget* window) : QObject(window) {}

void Announcement::announce(const QString& text) {
    QAccessibleAnnouncementEvent event(parent(), text);
    QAccessible::updateAccessibility(&event);
}

#else

Announcement::Announcement(QWidget* window) : QWidget(window) {
    // One pixel that draws nothing and takes no click and no focus.
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcement::announce(const QString& text) {
    setAccessibleName(text);
    show();
    hide();
}

#endif

} // namespace kestrovel::runtime::qt

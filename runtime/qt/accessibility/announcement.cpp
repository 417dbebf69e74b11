#include "runtime/qt/accessibility/announcement.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

#include <algorithm>

namespace kestrovel::runtime::qt {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

Announcement::Announcement(QWidget* window) : QObject(window) {}

void Announcement::announce(const QString& text) {
    QAccessibleAnnouncementEvent event(parent(), text);
    QAccessible::updateAccessibility(&event);
}

#else

Announcement::Announcement(QWidget* window) : QWidget(window) {
    // One pixel that draws nothing and takes no click and no focus. It lies under the corner
    // of an opaque control, so that showing and hiding it repaints that pixel of the control
    // alone, not the window's picture beneath.
    const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto opaque = std::ranges::find_if(controls, &QWidget::autoFillBackground);
    setGeometry(QRect(opaque != controls.end() ? (*opaque)->pos() : QPoint(), QSize(1, 1)));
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

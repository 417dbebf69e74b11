#pragma once

#include <QWidget>

namespace kestrovel::runtime::qt {

// Tells a screen reader of a change at once, wherever its focus is, as a live region does on
// the web. Qt 6.8 and later announce it themselves (QAccessibleAnnouncementEvent), from the
// window. Before 6.8 Qt has no announcement of its own, and reports a changed name or
// description with an object in place of the text, so the text rides on a notification: an
// invisible child of the window, named by the text and shown for each one. Orca 43 speaks a
// notification when it shows (Orca 48 no longer does, and hears Qt 6.8's announcements); it is
// hidden again at once, so that a screen reader's review of the window, which reads what is
// showing, never finds a line the window does not show.
// Qt workaround: the notification, before 6.8 only; Qt 6.8's QAccessibleAnnouncementEvent ends it.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
class Announcement final : public QObject {
#else
class Announcement final : public QWidget {
#endif
public:
    explicit Announcement(QWidget* window);

    void announce(const QString& text);
};

} // namespace kestrovel::runtime::qt

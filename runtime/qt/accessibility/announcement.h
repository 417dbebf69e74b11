#pragma once

#include <QWidget>

namespace kestrovel::runtime::qt {

// Tells a screen reader of a change at once, wherever its focus is, as a live region does on
// the web. Qt 6.4 has no announcement of its own, and reports a changed name or description
// with an object in place of the text, so the text rides on a notification: an invisible
// child of the window, named by the text and shown for each one. Orca speaks a notification
// when it shows; it is hidden again at once, so that a screen reader's review of the window,
// which reads what is showing, never finds a line the window does not show.
class Announcement final : public QWidget {
public:
    explicit Announcement(QWidget* window);

    void announce(const QString& text);
};

} // namespace kestrovel::runtime::qt

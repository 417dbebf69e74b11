#pragma once

#include <QWidget>

namespace kestrovel::runtime::qt {

// Tells a screen reader of a change at once, wherever its focus is, as a live region does on
// the web. Qt 6.4 has no announcement of its own, and reports a changed name or description
// with an object in place of the text, so the text rides on a notification: an invisible
// child of the window, named by the text and shown anew for each one. Orca speaks a
// notification when it shows.
class Announcement final : public QWidget {
public:
    explicit Announcement(QWidget* window);

    void announce(const QString& text);
};

} // namespace kestrovel::runtime::qt

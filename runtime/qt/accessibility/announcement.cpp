#include "runtime/qt/accessibility/announcement.h"

namespace kestrovel::runtime::qt {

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

} // namespace kestrovel::runtime::qt

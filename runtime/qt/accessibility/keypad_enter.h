#pragma once

#include <QObject>

class QEvent;

namespace kestrovel::runtime::qt {

// Tells a screen reader's key listeners keypad Enter by its own name, "KP_Enter", as GTK does.
// Qt's bridge names both Enter keys "Return", which Orca echoes as an action key, so each of
// its where-am-I (keypad Enter) began with a spoken "return". As Qt's bridge does for every
// other key, the key is held until the listeners answer and then delivered, unless one of them
// kept it for itself.
// Qt workaround: 6.4.2 to 6.8.2 (QSpiApplicationAdaptor); no QTBUG known, no fix yet.
class KeypadEnterToListeners final : public QObject {
public:
    // Takes a keypad Enter from the window system while assistive technology listens, before
    // Qt's bridge sees it; true where it took the event, to deliver once the listeners answer.
    bool take(QObject* target, QEvent* event);
};

} // namespace kestrovel::runtime::qt

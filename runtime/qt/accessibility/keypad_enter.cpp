#include "runtime/qt/accessibility/keypad_enter.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QKeyEvent>
#include <QPointer>

#include <array>
#include <memory>
#include <utility>

namespace kestrovel::runtime::qt {
namespace {

// The connection Qt's bridge keeps to the accessibility bus, by the name it gives it.
const auto kAccessibilityBus = QStringLiteral("a11y");
// What Qt's bridge allows the listeners for every other key.
constexpr int kListenersTimeoutMs = 100;

// AT-SPI's modifier bits, each from Qt's modifier.
constexpr std::array kModifierBits{
    std::pair{Qt::ShiftModifier, 0},
    std::pair{Qt::ControlModifier, 2},
    std::pair{Qt::AltModifier, 3},
    std::pair{Qt::MetaModifier, 4},
};

// The key as AT-SPI's device event, (uinnisb): press or release, key symbol, key code,
// modifiers, time, name, and whether it types text.
QDBusArgument deviceEvent(const QKeyEvent& key) {
    qint16 modifiers = 0;
    for (const auto& [modifier, bit] : kModifierBits) {
        if (key.modifiers() & modifier) {
            modifiers = static_cast<qint16>(modifiers | (1 << bit));
        }
    }
    QDBusArgument event;
    event.beginStructure();
    event << static_cast<quint32>(key.type() == QEvent::KeyPress ? 0 : 1)
          << static_cast<qint32>(key.nativeVirtualKey())
          << static_cast<qint16>(key.nativeScanCode()) << modifiers
          << static_cast<qint32>(QDateTime::currentMSecsSinceEpoch()) << QStringLiteral("KP_Enter")
          << false;
    event.endStructure();
    return event;
}

} // namespace

bool KeypadEnterToListeners::take(QObject* target, QEvent* event) {
    if (!event->spontaneous() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != Qt::Key_Enter || !QAccessible::isActive()) {
        return false;
    }
    QDBusConnection bus(kAccessibilityBus);
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"),
        QStringLiteral("NotifyListenersSync"));
    notify << QVariant::fromValue(deviceEvent(key));
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(notify, kListenersTimeoutMs), this);
    // Delivered again as Qt's bridge does, posted: not from the window system, so neither
    // this nor the bridge takes it a second time.
    std::shared_ptr<QKeyEvent> held(key.clone());
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [answer, held, to = QPointer<QObject>(target)] {
                answer->deleteLater();
                const QDBusPendingReply<bool> kept = *answer;
                if (to && !(kept.isValid() && kept.value())) {
                    QCoreApplication::postEvent(to, held->clone());
                }
            });
    return true;
}

} // namespace kestrovel::runtime::qt

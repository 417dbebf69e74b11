// Linked into the start-up benchmark's executables only: when the first window has painted
// its first frame, prints "first frame" and ends the process, so a driver can time the
// start-up and read the peak memory of exactly that much work: at once, or with
// KESTROVEL_PROBE_LINGER_MS set, that many milliseconds later, once what follows the first
// frame (the icon's other sizes) is done too.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstFrameProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->isWindow()) {
            // The paint happens once this filter returns; report right after it, once.
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("first frame\n", stdout);
                    std::fflush(stdout);
                    const int linger = qEnvironmentVariableIntValue("KESTROVEL_PROBE_LINGER_MS");
                    if (linger <= 0) {
                        std::_Exit(0); // before anything queued behind the paint runs
                    }
                    QTimer::singleShot(linger, [] { std::_Exit(0); });
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

void installProbe() {
    qApp->installEventFilter(new FirstFrameProbe(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)

// Linked into the start-up benchmark's executables only: prints "mapped" once the window
// system has shown the first window (its map, seen by the program as the window's first
// exposure), and when that window has painted its first frame, prints "first frame" and
// ends the process, so a driver can time both and read the peak memory of exactly that
// much work: at once, or with KESTROVEL_PROBE_LINGER_MS set, that many milliseconds later,
// once what follows the first frame (the icon's other sizes) is done too.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstFrameProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!mapped_ && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isExposed()) {
                mapped_ = true;
                std::fputs("mapped\n", stdout);
                std::fflush(stdout);
            }
        }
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

private:
    bool mapped_ = false;
};

void installProbe() {
    qApp->installEventFilter(new FirstFrameProbe(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)

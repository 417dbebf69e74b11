#include "runtime/qt/start/stuck_start_watch.h"

#include "runtime/exit_status.h"
#include "runtime/qt/reports/displays_tried.h"
#include "runtime/runtime_error.h"

#include <QAbstractEventDispatcher>

#include <pthread.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

namespace kestrovel::runtime::qt {
namespace {

constexpr auto kLook = std::chrono::milliseconds(250);
// 8 s of looks, counted while the program runs: stopped and continued, it has not waited.
constexpr int kStuckLooks = 32;
// Less than this in a look is no work: a thread blocked on a peer uses none at all.
constexpr auto kNoWork = std::chrono::microseconds(500);

std::chrono::nanoseconds used(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

StuckStartWatch::StuckStartWatch(std::string_view executable) : executable_(executable) {
    clockid_t mainThreadClock{};
    if (pthread_getcpuclockid(pthread_self(), &mainThreadClock) != 0) {
        return;
    }
    try {
        watcher_ = std::thread([this, mainThreadClock] { watch(mainThreadClock); });
    } catch (const std::system_error&) { // no thread to spare: the start goes unwatched
    }
}

StuckStartWatch::~StuckStartWatch() {
    QObject::disconnect(onWait_);
    end();
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

void StuckStartWatch::endWhenTheEventLoopWaits() {
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    onWait_ = QObject::connect(
        loop, &QAbstractEventDispatcher::aboutToBlock, loop, [this] { end(); },
        Qt::SingleShotConnection);
}

void StuckStartWatch::end() {
    {
        const std::lock_guard lock(mutex_);
        over_ = true;
    }
    ended_.notify_one();
}

void StuckStartWatch::watch(clockid_t mainThreadClock) {
    std::unique_lock lock(mutex_);
    auto before = used(mainThreadClock);
    int idleLooks = 0;
    while (!ended_.wait_for(lock, kLook, [this] { return over_; })) {
        const auto now = used(mainThreadClock);
        idleLooks = now - before < kNoWork ? idleLooks + 1 : 0;
        before = now;
        if (idleLooks < kStuckLooks) {
            continue;
        }
        // Which peer is not known from here: Qt asks the session bus, for its portal's
        // settings, as it opens the display.
        printReportLine(executable_,
                        RuntimeError(ErrorNumber::noDisplay,
                                     "the desktop did not answer within 8 s as the window was "
                                     "opened (" +
                                         displaysTried() +
                                         ", its session bus or its accessibility bus); "
                                         "nothing was changed"));
        std::_Exit(kEndedByError);
    }
}

} // namespace kestrovel::runtime::qt

#pragma once
// A start that would wait for ever on a peer that took the connection and never answers (an
// X server or a compositor that has stopped, a session or accessibility bus that only
// listens) ends instead with the program's report line and status 1, within 10 s. A thread
// of its own watches the main thread until the main thread's event loop first waits for
// events: a main thread that has used no processor time for 8 s before that is waiting on
// such a peer. A slow start on a busy machine still uses processor time, and a program
// stopped and continued (a debugger, SIGSTOP) stops its watch with it.

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kestrovel::runtime::qt {

#ifdef _WIN32

// Windows' window system is the system's own, with no peer to wait on.
class StuckStartWatch final {
public:
    explicit StuckStartWatch(std::string_view) {}
    void endWhenTheEventLoopWaits() {}
};

#else

class StuckStartWatch final {
public:
    // Watches from now on the thread that makes it, reporting under the program's name.
    explicit StuckStartWatch(std::string_view executable);
    ~StuckStartWatch();
    StuckStartWatch(const StuckStartWatch&) = delete;
    StuckStartWatch& operator=(const StuckStartWatch&) = delete;

    // Once the QApplication exists: the watch ends as its event loop first waits.
    void endWhenTheEventLoopWaits();

private:
    void watch(clockid_t mainThreadClock);
    void end();

    std::string executable_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false;
    QMetaObject::Connection onWait_;
    std::thread watcher_;
};

#endif

} // namespace kestrovel::runtime::qt

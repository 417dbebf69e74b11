#include "runtime/process/system_limits.h"

#include "runtime/runtime_error.h"

#ifndef _WIN32
#include <pthread.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <latch>
#include <system_error>
#include <thread>
#include <vector>
#endif

#include <cstddef>
#include <string>

namespace kestrovel::runtime {

#ifdef _WIN32
// Windows has no such limits for a program to meet.
void meetSystemLimits() {}
#else
namespace {

// What the program needs to start: about twice the descriptors and address space it holds
// once its window is up on the largest desktops the tests run, whose accessibility and
// settings modules load beside it. Of stack, enough for fontconfig's parser, which recurses
// as it reads the system's configuration and overflows a small stack, with room to spare.
constexpr rlim_t kOpenFilesNeeded = 32;
constexpr rlim_t kAddressSpaceNeeded = rlim_t{512} << 20;
constexpr rlim_t kStackNeeded = rlim_t{1} << 20;
// Threads the start makes beside the main one: Qt's X event reader and D-Bus connection, and
// the watch on a start that waits for ever (stuck_start_watch.h). Where Qt cannot start
// one of its own, it waits for ever.
constexpr int kThreadsNeeded = 3;

// Whether the limit could be met, raising its soft value where the hard one allows.
bool meet(int resource, rlim_t needed) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= needed) {
        return true;
    }
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) {
        return false;
    }
    limit.rlim_cur = needed;
    return setrlimit(resource, &limit) == 0;
}

rlim_t softLimit(int resource) {
    rlimit limit{};
    getrlimit(resource, &limit);
    return limit.rlim_cur;
}

std::string mebibytes(rlim_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

std::string kibibytes(rlim_t bytes) {
    return std::to_string(bytes >> 10) + " KiB";
}

// The descriptors already open: the standard three, and any the launcher left open. Where
// the listing cannot be opened for want of a descriptor, every one is taken.
rlim_t openDescriptors() {
    std::error_code error;
    std::filesystem::directory_iterator listing("/proc/self/fd", error);
    if (error) {
        return error == std::errc::too_many_files_open ? softLimit(RLIMIT_NOFILE) : 3;
    }
    rlim_t open = 0;
    for (const std::filesystem::directory_iterator end; !error && listing != end;
         listing.increment(error)) {
        ++open;
    }
    return open - 1; // the listing's own
}

// How many threads this process has, the main one among them; 0 where that cannot be read.
std::size_t threadsRunning() {
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator listing("/proc/self/task", error), end;
         !error && listing != end; listing.increment(error)) {
        ++count;
    }
    return error ? 0 : count;
}

// Whether that many threads can run at once beside the main one now, under the limit on
// the user's processes and threads (ulimit -u), which no count of this process's own can
// tell: each is started, all are held until the last has started, then ended. An ended
// thread still counts against the limit for a moment after it is joined, until the kernel
// reaps it, and a thread Qt started then would fail: the ended ones are waited for.
bool threadsCanStart(int count) {
    const std::size_t before = threadsRunning();
    std::latch allStarted(1);
    std::vector<std::thread> started;
    bool all = true;
    try {
        for (int i = 0; i < count; ++i) {
            started.emplace_back([&allStarted] { allStarted.wait(); });
        }
    } catch (const std::system_error&) {
        all = false;
    }
    allStarted.count_down();
    for (std::thread& thread : started) {
        thread.join();
    }
    for (int wait = 0; wait < 100 && threadsRunning() > before; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

// A thread's stack is as large as the stack limit was when the program started (16 KiB at
// the least): raising the limit leaves the threads that Qt and its libraries start small.
void keepThreadStacksAtLeast(std::size_t bytes) {
    pthread_attr_t defaults;
    if (pthread_getattr_default_np(&defaults) != 0) {
        return;
    }
    std::size_t size = 0;
    if (pthread_attr_getstacksize(&defaults, &size) == 0 && size < bytes &&
        pthread_attr_setstacksize(&defaults, bytes) == 0) {
        pthread_setattr_default_np(&defaults);
    }
    pthread_attr_destroy(&defaults);
}

} // namespace

void meetSystemLimits() {
    // Counted free: a launcher can leave the program most of its descriptors taken.
    const rlim_t open = openDescriptors();
    if (!meet(RLIMIT_NOFILE, open + kOpenFilesNeeded)) {
        throw RuntimeError(ErrorNumber::systemLimit,
                           "the program may open only " + std::to_string(softLimit(RLIMIT_NOFILE)) +
                               " files at once (ulimit -n), " + std::to_string(open) +
                               " are open already, and it needs " +
                               std::to_string(kOpenFilesNeeded) +
                               " more to start; nothing was changed");
    }
    if (!meet(RLIMIT_STACK, kStackNeeded)) {
        throw RuntimeError(ErrorNumber::systemLimit,
                           "the stack is limited to " + kibibytes(softLimit(RLIMIT_STACK)) +
                               " (ulimit -s), and the program needs " + kibibytes(kStackNeeded) +
                               " to start; nothing was changed");
    }
    keepThreadStacksAtLeast(kStackNeeded);
    // The address space first: the threads' stacks are taken from it.
    if (!meet(RLIMIT_AS, kAddressSpaceNeeded)) {
        throw RuntimeError(ErrorNumber::outOfMemory,
                           "not enough memory to start: the address space is limited to " +
                               mebibytes(softLimit(RLIMIT_AS)) +
                               " (ulimit -v), and the program needs " +
                               mebibytes(kAddressSpaceNeeded) + "; nothing was changed");
    }
    // With no limit there is nothing to try.
    if (softLimit(RLIMIT_NPROC) != RLIM_INFINITY && !threadsCanStart(kThreadsNeeded)) {
        rlimit limit{};
        if (getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max; // the user's own cap, raised where allowed
            setrlimit(RLIMIT_NPROC, &limit);
        }
        if (!threadsCanStart(kThreadsNeeded)) {
            throw RuntimeError(ErrorNumber::systemLimit,
                               "the program could not start the " + std::to_string(kThreadsNeeded) +
                                   " threads it needs: ulimit -u allows the user " +
                                   std::to_string(softLimit(RLIMIT_NPROC)) +
                                   " processes and threads at once; nothing was changed");
        }
    }
}
#endif

} // namespace kestrovel::runtime

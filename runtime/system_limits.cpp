#include "runtime/system_limits.h"

#include "runtime/runtime_error.h"

#ifndef _WIN32
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#endif

#include <string>

namespace kestrovel::runtime {

#ifdef _WIN32
// Windows has no such limits for a program to meet.
void meetSystemLimits() {}
#else
namespace {

// What the program needs to start, about twice what it holds once its window is up: 16 open
// files and 180 MiB of address space under openbox, a few more of each on the big desktops,
// whose accessibility and settings modules load beside it.
constexpr rlim_t kOpenFilesNeeded = 32;
constexpr rlim_t kAddressSpaceNeeded = rlim_t{512} << 20;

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

} // namespace

void meetSystemLimits() {
    if (!meet(RLIMIT_NOFILE, kOpenFilesNeeded)) {
        throw RuntimeError(ErrorNumber::systemLimit,
                           "the program may open only " + std::to_string(softLimit(RLIMIT_NOFILE)) +
                               " files at once (ulimit -n), and it needs " +
                               std::to_string(kOpenFilesNeeded) + " to start; nothing was changed");
    }
    if (softLimit(RLIMIT_AS) == RLIM_INFINITY) {
        return;
    }
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    if (!meet(RLIMIT_AS, kAddressSpaceNeeded)) {
        throw RuntimeError(ErrorNumber::outOfMemory,
                           "not enough memory to start: the address space is limited to " +
                               mebibytes(softLimit(RLIMIT_AS)) +
                               " (ulimit -v), and the program needs " +
                               mebibytes(kAddressSpaceNeeded) + "; nothing was changed");
    }
}
#endif

} // namespace kestrovel::runtime

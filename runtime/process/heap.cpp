#include "runtime/process/heap.h"

#include <cstdlib> // which says whether the C library is glibc
#ifdef __GLIBC__
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace kestrovel::runtime {

void tuneHeap() {
#ifdef __GLIBC__
    constexpr int kMmapThreshold = 128 * 1024; // glibc's default, kept from moving
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    rlimit addressSpace{};
    if (getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
        mallopt(M_ARENA_MAX, 1);
    }
#endif
}

} // namespace kestrovel::runtime

#include "runtime/heap.h"

#include <cstdlib> // which says whether the C library is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kestrovel::runtime {

void keepFreedMemoryReturned() {
#ifdef __GLIBC__
    constexpr int kMmapThreshold = 128 * 1024; // glibc's default, kept from moving
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

} // namespace kestrovel::runtime

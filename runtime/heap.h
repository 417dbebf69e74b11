#pragma once

namespace kestrovel::runtime {

// Keeps freed memory from staying resident: glibc raises its mmap threshold to the size of
// any large block once it is freed (here fontconfig's sort of every installed face, some
// 600 KiB, as Qt looks for the default face's fallbacks), and its trim threshold to twice
// that, after which up to that much freed heap is never given back. Fixed at glibc's own
// starting values, they stay there. Nothing where the C library is another.
void keepFreedMemoryReturned();

} // namespace kestrovel::runtime

#pragma once

namespace kestrovel::runtime {

// Tunes glibc's heap for a small program, before anything allocates much; nothing where the
// C library is another.
// - Freed memory does not stay resident: glibc raises its mmap threshold to the size of any
//   large block once it is freed (here fontconfig's sort of every installed face, as Qt
//   looks for the default face's fallbacks), and its trim threshold to twice that, after
//   which up to that much freed heap is never given back. Fixed at glibc's own starting
//   values, they stay there.
// - Where the address space is limited (ulimit -v), memory comes from one arena: each
//   further one, for each thread that allocates, would reserve a large part of it.
void tuneHeap();

} // namespace kestrovel::runtime

#pragma once

namespace kestrovel::runtime {

// Meets the system's per-process limits the program needs to start, before any library
// trips on them: a library that runs out of descriptors, stack or address space part way
// through its start aborts, traps, overflows or deadlocks instead of saying so. Descriptors
// are counted free, beside those already open; the threads the start needs are started once
// to see that they can be (ulimit -u). A soft limit below the need is raised to it
// where the hard limit allows, and threads get the stack the program needs. Raises RuntimeError,
// saying which limit and what is needed, where the hard limit is too low.
void meetSystemLimits();

} // namespace kestrovel::runtime

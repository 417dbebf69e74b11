#include "runtime/floating_point_fault.h"

#include "runtime/runtime_error.h"

#include <cfenv>

#if defined(__MINGW64__) && defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace kestrovel::runtime {

namespace {

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if defined(__MINGW64__) && defined(__x86_64__)
// MinGW-w64's fetestexcept asks the processor whether it has SSE (CPUID) on every call,
// which a virtual machine traps: microseconds a roll. Every x86-64 processor has SSE, so the
// flags are read as fetestexcept reads them, without asking: the x87 status word and the
// SSE status register, whose fault bits are those of <cfenv>.
int raisedFaults() noexcept {
    unsigned short x87 = 0;
    __asm__ volatile("fnstsw %0" : "=m"(x87));
    return (static_cast<int>(x87) | static_cast<int>(_mm_getcsr())) & kFaults;
}
#else
int raisedFaults() noexcept {
    return std::fetestexcept(kFaults);
}
#endif

} // namespace

void clearFloatingPointFaults() noexcept {
    // feclearexcept rewrites the whole x87 environment; skip it on the common clean path.
    if (raisedFaults() != 0) {
        std::feclearexcept(kFaults);
    }
}

void raiseOnFloatingPointFault() {
    if (raisedFaults() != 0) {
        raiseFloatingPointError();
    }
}

void raiseFloatingPointError() {
    throw RuntimeError(ErrorNumber::floatingPointFault,
                       "Floating-point fault (invalid operation, division by zero or overflow)");
}

} // namespace kestrovel::runtime

#include "runtime/floating_point_fault.h"

#include "runtime/runtime_error.h"

#include <cfenv>

namespace kestrovel::runtime {

namespace {
constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

void clearFloatingPointFaults() noexcept {
    // feclearexcept rewrites the whole x87 environment; skip it on the common clean path.
    if (std::fetestexcept(kFaults) != 0) {
        std::feclearexcept(kFaults);
    }
}

void floatingPointFaultTest() {
    if (std::fetestexcept(kFaults) != 0) {
        raiseFloatingPointError();
    }
}

void raiseFloatingPointError() {
    throw RuntimeError(ErrorNumber::floatingPointFault,
                       "Floating-point fault (invalid operation, division by zero or overflow)");
}

} // namespace kestrovel::runtime

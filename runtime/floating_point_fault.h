#pragma once
// The floating-point fault test: invalid operation, division by zero and overflow flagged by
// the processor raise the runtime's floating-point error.

namespace kestrovel::runtime {

// Clears the fault flags, so that a fault left by earlier, unrelated code is not blamed on
// the next test. Cheap when no flag is set.
void clearFloatingPointFaults() noexcept;

// Raises RuntimeError(floatingPointFault) if a fault has been flagged since the last clear.
void raiseOnFloatingPointFault();

// The error the test raises, for callers that detect a fault by other means.
[[noreturn]] void raiseFloatingPointError();

} // namespace kestrovel::runtime

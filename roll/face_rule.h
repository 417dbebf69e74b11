#pragma once
// The face rule: a draw U in [0, 1) on a die of N faces shows floor(U * N + 1).

namespace kestrovel::roll {

// The product and the sum are formed in double: rounding either to float could lift a value
// just below a whole number onto it (3 on a d2 for the largest draw below 1).
// A draw outside [0, 1), or a fault flagged after the sum, raises the floating-point error
// instead of yielding a face outside 1 .. N.
int faceOf(float draw, int faces);

} // namespace kestrovel::roll

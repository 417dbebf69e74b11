#include "runtime/pictures/inverse_dct.h"

#include <algorithm>

namespace kestrovel::runtime {
namespace {

constexpr int kConstBits = 13;
constexpr int kPass1Bits = 2; // the precision kept between the two passes

// cos-based constants of the factorisation, scaled by 2^13.
constexpr std::int64_t k0_298631336 = 2446;
constexpr std::int64_t k0_390180644 = 3196;
constexpr std::int64_t k0_541196100 = 4433;
constexpr std::int64_t k0_765366865 = 6270;
constexpr std::int64_t k0_899976223 = 7373;
constexpr std::int64_t k1_175875602 = 9633;
constexpr std::int64_t k1_501321110 = 12299;
constexpr std::int64_t k1_847759065 = 15137;
constexpr std::int64_t k1_961570560 = 16069;
constexpr std::int64_t k2_053119869 = 16819;
constexpr std::int64_t k2_562915447 = 20995;
constexpr std::int64_t k3_072711026 = 25172;

constexpr std::int64_t descale(std::int64_t value, int bits) {
    return (value + (std::int64_t{1} << (bits - 1))) >> bits;
}

std::uint8_t sample(std::int64_t value) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value + 128, 0, 255));
}

// One 8-point inverse transform of the values `at(0)` to `at(7)`; `out(i, value)` takes
// output i still scaled by 2^13.
template <typename In, typename Out> void transform(In at, Out out) {
    // Even part.
    std::int64_t z2 = at(2);
    std::int64_t z3 = at(6);
    std::int64_t z1 = (z2 + z3) * k0_541196100;
    std::int64_t tmp2 = z1 - z3 * k1_847759065;
    std::int64_t tmp3 = z1 + z2 * k0_765366865;
    z2 = at(0);
    z3 = at(4);
    std::int64_t tmp0 = (z2 + z3) * (std::int64_t{1} << kConstBits);
    std::int64_t tmp1 = (z2 - z3) * (std::int64_t{1} << kConstBits);
    const std::int64_t tmp10 = tmp0 + tmp3;
    const std::int64_t tmp13 = tmp0 - tmp3;
    const std::int64_t tmp11 = tmp1 + tmp2;
    const std::int64_t tmp12 = tmp1 - tmp2;

    // Odd part.
    tmp0 = at(7);
    tmp1 = at(5);
    tmp2 = at(3);
    tmp3 = at(1);
    z1 = tmp0 + tmp3;
    z2 = tmp1 + tmp2;
    z3 = tmp0 + tmp2;
    std::int64_t z4 = tmp1 + tmp3;
    const std::int64_t z5 = (z3 + z4) * k1_175875602;
    tmp0 *= k0_298631336;
    tmp1 *= k2_053119869;
    tmp2 *= k3_072711026;
    tmp3 *= k1_501321110;
    z1 *= -k0_899976223;
    z2 *= -k2_562915447;
    z3 = z3 * -k1_961570560 + z5;
    z4 = z4 * -k0_390180644 + z5;
    tmp0 += z1 + z3;
    tmp1 += z2 + z4;
    tmp2 += z2 + z3;
    tmp3 += z1 + z4;

    out(0, tmp10 + tmp3);
    out(7, tmp10 - tmp3);
    out(1, tmp11 + tmp2);
    out(6, tmp11 - tmp2);
    out(2, tmp12 + tmp1);
    out(5, tmp12 - tmp1);
    out(3, tmp13 + tmp0);
    out(4, tmp13 - tmp0);
}

} // namespace

void inverseDct(const std::int32_t (&coefficients)[64], std::uint8_t* samples, int stride) {
    std::int64_t work[64];
    // Columns first, kept with 2 more bits than the result. A column of a DC term alone
    // (most of a smooth picture's) is that term throughout.
    for (int column = 0; column < 8; ++column) {
        const std::int32_t* in = coefficients + column;
        if (in[8] == 0 && in[16] == 0 && in[24] == 0 && in[32] == 0 && in[40] == 0 && in[48] == 0 &&
            in[56] == 0) {
            const std::int64_t flat = std::int64_t{in[0]} * (1 << kPass1Bits);
            for (int row = 0; row < 8; ++row) {
                work[row * 8 + column] = flat;
            }
            continue;
        }
        transform([in](int i) { return std::int64_t{in[i * 8]}; },
                  [&work, column](int i, std::int64_t value) {
                      work[i * 8 + column] = descale(value, kConstBits - kPass1Bits);
                  });
    }
    // Then rows, down to samples: the 2 bits, the 13 of the constants and the 3 of the
    // transform's scale of 8.
    constexpr int kFinalBits = kConstBits + kPass1Bits + 3;
    for (int row = 0; row < 8; ++row) {
        const std::int64_t* in = work + row * 8;
        std::uint8_t* out = samples + row * stride;
        if (in[1] == 0 && in[2] == 0 && in[3] == 0 && in[4] == 0 && in[5] == 0 && in[6] == 0 &&
            in[7] == 0) {
            std::fill_n(out, 8, sample(descale(in[0], kPass1Bits + 3)));
            continue;
        }
        transform(
            [in](int i) { return in[i]; },
            [out](int i, std::int64_t value) { out[i] = sample(descale(value, kFinalBits)); });
    }
}

} // namespace kestrovel::runtime

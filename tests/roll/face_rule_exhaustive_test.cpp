// Every one of the 2^24 possible draws on every die: the face is the exact integer answer
// (k * N) / 2^24 + 1, so each face is taken by floor or ceil of 2^24 / N draws. This is the
// proof that the dice are as fair as 24 bits allow.

#include "roll/face_rule.h"
#include "support/described_dice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kestrovel::roll {
namespace {

constexpr std::uint64_t kDraws = std::uint64_t{1} << 24;

TEST(FaceRule, EveryDrawOnEveryDieGivesTheExactFace) {
    for (const testing::DescribedDie& die : testing::kDescribedDice) {
        SCOPED_TRACE(die.faces);
        const auto faces = static_cast<std::uint64_t>(die.faces);
        std::vector<std::uint64_t> taken(faces + 1, 0);
        std::uint64_t mismatches = 0;
        for (std::uint64_t k = 0; k < kDraws; ++k) {
            const float draw = static_cast<float>(k) * 0x1p-24f;
            const int face = faceOf(draw, die.faces);
            const auto exact = static_cast<int>(k * faces / kDraws + 1);
            if (face != exact) {
                if (mismatches++ < 3) {
                    ADD_FAILURE() << "k=" << k << " face " << face << " expected " << exact;
                }
                continue;
            }
            ++taken[static_cast<std::size_t>(face)];
        }
        EXPECT_EQ(mismatches, 0u);
        for (std::uint64_t face = 1; face <= faces; ++face) {
            EXPECT_GE(taken[face], kDraws / faces) << "face " << face;
            EXPECT_LE(taken[face], (kDraws + faces - 1) / faces) << "face " << face;
        }
    }
}

} // namespace
} // namespace kestrovel::roll

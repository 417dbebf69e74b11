/*
 * Checks the UniformSequence generator by its raw draws and through RollDice: the grid its values
 * lie on, that entropy starts differ, and that equal seeds give equal lines.
 */
#include "roll/roll_dice.h"
#include "runtime/uniform_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrovel::runtime {
namespace {

std::vector<float> firstDraws(UniformSource& source, int n) {
    std::vector<float> draws;
    for (int i = 0; i < n; ++i) {
        draws.push_back(source.next());
    }
    return draws;
}

TEST(UniformSequence, DrawsAreWholeStepsOfTwoToTheMinus24InTheUnitInterval) {
    std::seed_seq state{7u};
    UniformSequence sequence(state);
    for (const float draw : firstDraws(sequence, 100000)) {
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        // Scaling by a power of two is exact, so a fraction left here was in the draw itself: 0.1f
        // would give 1677721.625 and fail.
        const float steps = draw * 0x1p24f;
        ASSERT_EQ(steps, std::floor(steps));
    }
}

TEST(UniformSequence, EntropyDefaultDiffersBetweenStarts) {
    UniformSequence first = UniformSequence::fromEntropy();
    UniformSequence second = UniformSequence::fromEntropy();
    EXPECT_NE(firstDraws(first, 8), firstDraws(second, 8));
}

TEST(UniformSequence, SameFixedStateGivesTheSameLines) {
    std::seed_seq state{42u, 43u};
    UniformSequence first(state);
    // Seeding leaves the seed_seq's stored values unchanged, so both sequences start from the same
    // state.
    UniformSequence second(state);
    const roll::RollRequest request{roll::RollCount::of(10).value(), roll::DieType::d100};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(roll::RollDice(request, first).text(), roll::RollDice(request, second).text());
    }
}

} // namespace
} // namespace kestrovel::runtime

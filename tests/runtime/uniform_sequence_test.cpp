/*
 * Checks a sequence that takes 32-bit words in blocks and returns the top 24 bits of each as a
 * float in [0, 1). The default constructor is tested for range, grid and independence, while exact
 * values and failures use a fill function given by the test. Construction reads the first block
 * and next() refills when a block runs out, so the tests place a failure by choosing the fill
 * number and the draws taken before it.
 */
#include "runtime/runtime_error.h"
#include "runtime/uniform_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrovel::runtime {
namespace {

std::vector<float> draws(UniformSource& source, std::size_t n) {
    std::vector<float> taken;
    for (std::size_t i = 0; i < n; ++i) {
        taken.push_back(source.next());
    }
    return taken;
}

// A system source that hands out the words 0, 1, 2, ... shifted into the top 24 bits, with
// the low byte set to show that it is dropped; it fails from fill number `failing` on.
struct CountingFill {
    int fills = 0;
    // With the count starting at 0, -1 means no fill fails; 0 fails the constructor and 1 the
    // first refill.
    int failing = -1;
    std::uint32_t nextWord = 0;

    void operator()(std::span<std::uint32_t> words) {
        // The count goes up even for the fill that raises, as the increment comes before the
        // throw.
        if (fills++ == failing) {
            raiseRandomSourceUnavailable("Function not implemented");
        }
        for (std::uint32_t& word : words) {
            word = (nextWord++ << 8) | 0xFFu;
        }
    }
};

TEST(UniformSequence, ShippedDrawsLieOnTheTwoToTheMinus24GridInTheUnitInterval) {
    UniformSequence sequence;
    for (const float draw : draws(sequence, 3 * UniformSequence::kBlockWords + 1)) {
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        const float steps = draw * 0x1p24f;
        // The product is exact, so a fraction left here would mean a draw off the 2^-24 grid.
        ASSERT_EQ(steps, std::floor(steps));
    }
}

TEST(UniformSequence, TwoSourcesGiveDifferentSequences) {
    UniformSequence first;
    UniformSequence second;
    EXPECT_NE(draws(first, 8), draws(second, 8));
}

TEST(UniformSequence, EachDrawIsTheTopBitsOfOneFreshWordReadInBlocks) {
    CountingFill fill;
    UniformSequence sequence(std::ref(fill));
    EXPECT_EQ(fill.fills, 1) << "the first block is read at once";
    const std::vector<float> taken = draws(sequence, 2 * UniformSequence::kBlockWords + 1);
    // One fill at construction and one each at draws kBlockWords + 1 and 2 * kBlockWords + 1.
    EXPECT_EQ(fill.fills, 3);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i], static_cast<float>(i) * 0x1p-24f) << "draw " << i;
    }
}

TEST(UniformSequence, TheTopWordGivesTheLargestDrawBelowOne) {
    UniformSequence sequence([](std::span<std::uint32_t> words) {
        for (std::uint32_t& word : words) {
            word = 0xFFFFFFFFu;
        }
    });
    // 0xFFFFFFFF without its low byte is 16777215, and 16777215 * 2^-24 is the largest float below
    // 1; converting the whole word to float would round up to 1.
    EXPECT_EQ(sequence.next(), 1.0f - 0x1p-24f);
}

TEST(UniformSequence, AFailingSystemSourceRaisesItsOwnErrorAtStartAndOnARefill) {
    const auto expectUnavailable = [](auto&& action) {
        try {
            action();
            // Reached when the action returns normally; a RuntimeError skips it and is checked in
            // the handler.
            ADD_FAILURE() << "no error raised";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), ErrorNumber::randomSourceUnavailable);
            EXPECT_EQ(reportLine(error), "Error 7: the system's random number source is not "
                                         "available: Function not implemented");
        }
    };
    CountingFill atStart{.failing = 0};
    expectUnavailable([&] { UniformSequence sequence(std::ref(atStart)); });

    CountingFill onRefill{.failing = 1};
    UniformSequence sequence(std::ref(onRefill));
    // Empties the block read by fill 0, so the following draw has to ask for fill 1.
    draws(sequence, UniformSequence::kBlockWords);
    expectUnavailable([&] { sequence.next(); });
}

} // namespace
} // namespace kestrovel::runtime

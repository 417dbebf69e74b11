/*
 * Checks how 32-bit words from a system source become floats in [0, 1): the low byte is dropped
 * and the top 24 bits are scaled by 2^-24. Most tests pass their own fill function to the
 * constructor, which reads a first block at once; next() works through that block and asks for
 * another when it is used up. A bad source therefore shows either during construction or on the
 * draw after a whole block, and tests of the second case first take kBlockWords draws.
 */
#include "runtime/random/system_uniform_draw.h"
#include "runtime/runtime_error.h"
#include "support/raised_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestrovel::runtime {
namespace {

void expectUnavailable(const std::function<void()>& action, const std::string& reason) {
    const auto error = testing::raisedError(action);
    // ASSERT_TRUE leaves this helper when nothing was raised, so the empty optional is not
    // dereferenced below; the calling test carries on.
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->number(), ErrorNumber::randomSourceUnavailable);
    EXPECT_EQ(reportLine(*error),
              "Error 7: the system's random number source is not available: " + reason);
}

const std::string kStuck = "it gave the same value 3 times in a row, as a stuck source does";

std::vector<float> draws(UniformDraw& source, std::size_t n) {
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
    // Fills are numbered from 0, so -1 matches none of them and the source keeps working.
    int failing = -1;
    std::uint32_t nextWord = 0;

    void operator()(std::span<std::uint32_t> words) {
        if (fills++ == failing) {
            raiseRandomSourceUnavailable("Function not implemented");
        }
        for (std::uint32_t& word : words) {
            // Word number 1 is 0x1FF; dropping the low byte gives 1 again, so draw i comes out as
            // i * 2^-24.
            word = (nextWord++ << 8) | 0xFFu;
        }
    }
};

TEST(SystemUniformDraw, ShippedDrawsLieOnTheTwoToTheMinus24GridInTheUnitInterval) {
    SystemUniformDraw sequence;
    // One draw more than three blocks, so the check crosses three refills.
    for (const float draw : draws(sequence, 3 * SystemUniformDraw::kBlockWords + 1)) {
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        // Scaling by a power of two is exact in a float, so a draw on the grid gives a whole
        // number here.
        const float steps = draw * 0x1p24f;
        ASSERT_EQ(steps, std::floor(steps));
    }
}

TEST(SystemUniformDraw, TwoSourcesGiveDifferentSequences) {
    SystemUniformDraw first;
    SystemUniformDraw second;
    EXPECT_NE(draws(first, 8), draws(second, 8));
}

TEST(SystemUniformDraw, EachDrawIsTheTopBitsOfOneFreshWordReadInBlocks) {
    CountingFill fill;
    // std::ref keeps the counters in the test's own object; a copied fill would count where the
    // test cannot see it.
    SystemUniformDraw sequence(std::ref(fill));
    EXPECT_EQ(fill.fills, 1) << "the first block is read at once";
    const std::vector<float> taken = draws(sequence, 2 * SystemUniformDraw::kBlockWords + 1);
    // The constructor reads one block, draw kBlockWords + 1 the second and draw 2 * kBlockWords +
    // 1 the third, so a refill waits until a draw needs it.
    EXPECT_EQ(fill.fills, 3);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i], static_cast<float>(i) * 0x1p-24f) << "draw " << i;
    }
}

TEST(SystemUniformDraw, TheTopWordGivesTheLargestDrawBelowOne) {
    SystemUniformDraw sequence([](std::span<std::uint32_t> words) {
        std::uint32_t low = 0;
        for (std::uint32_t& word : words) {
            // The top 24 bits are all ones, 0xFFFFFF * 2^-24 = 1 - 2^-24. The low byte changes
            // from word to word because three equal words in a row would be refused as a stuck
            // source.
            word = 0xFFFFFF00u | (low++ & 0xFFu);
        }
    });
    EXPECT_EQ(sequence.next(), 1.0f - 0x1p-24f);
}

TEST(SystemUniformDraw, AFailingSystemSourceRaisesItsOwnErrorAtStartAndOnARefill) {
    CountingFill atStart{.failing = 0};
    expectUnavailable([&] { SystemUniformDraw sequence(std::ref(atStart)); },
                      "Function not implemented");

    CountingFill onRefill{.failing = 1};
    SystemUniformDraw sequence(std::ref(onRefill));
    // Uses up the block from fill 0, so that the next draw is the one that triggers the failing
    // fill 1.
    draws(sequence, SystemUniformDraw::kBlockWords);
    expectUnavailable([&] { sequence.next(); }, "Function not implemented");
}

// Blocks as a stuck or a working source gives them; each is the first block, so a stuck one
// fails before a single draw is handed out.
TEST(SystemUniformDraw, ABlockFromAStuckSourceFailsAndAWorkingOneIsKept) {
    struct Row {
        const char* name;
        std::function<std::uint32_t(std::size_t)> word; // the word at each place of the block
        bool stuck;
    };
    // The limit is three equal neighbours, compared as whole words. Pairs such as 0, 0, 1, 1 pass,
    // and so do words that differ in the low byte alone, although their draws are equal.
    const Row rows[] = {
        {"all zero bytes", [](std::size_t) { return 0u; }, true},
        {"all one bits", [](std::size_t) { return 0xFFFFFFFFu; }, true},
        {"one word over and over", [](std::size_t) { return 0x5EEDF00Du; }, true},
        {"three equal words once, late in the block",
         [](std::size_t i) { return i >= 1000 && i < 1003 ? 7u : static_cast<std::uint32_t>(i); },
         true},
        {"two equal words in a row",
         [](std::size_t i) { return static_cast<std::uint32_t>(i / 2); }, false},
        {"equal top bits, different low bytes",
         [](std::size_t i) { return 0xABCDEF00u | static_cast<std::uint32_t>(i & 0xFFu); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto fill = [&](std::span<std::uint32_t> words) {
            for (std::size_t i = 0; i < words.size(); ++i) {
                words[i] = row.word(i);
            }
        };
        if (row.stuck) {
            expectUnavailable([&] { SystemUniformDraw sequence(fill); }, kStuck);
        } else {
            SystemUniformDraw sequence(fill);
            EXPECT_EQ(sequence.next(), static_cast<float>(row.word(0) >> 8) * 0x1p-24f);
        }
    }
}

TEST(SystemUniformDraw, ASourceThatSticksLaterFailsOnTheRefillAndNeverHandsOutItsBlock) {
    int fills = 0;
    SystemUniformDraw sequence([&](std::span<std::uint32_t> words) {
        std::uint32_t next = 0;
        for (std::uint32_t& word : words) {
            // The first block counts up and passes; later blocks are all zeros, which the stuck
            // check refuses.
            word = fills == 0 ? next++ << 8 : 0u;
        }
        ++fills;
    });
    draws(sequence, SystemUniformDraw::kBlockWords);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // If the refused block were kept, the second attempt would return 0.0 from it instead of
        // raising. One good fill and two refused ones make the 3 expected below.
        expectUnavailable([&] { sequence.next(); }, kStuck);
    }
    EXPECT_EQ(fills, 3) << "each draw after the failure asks the source again";
}

} // namespace
} // namespace kestrovel::runtime

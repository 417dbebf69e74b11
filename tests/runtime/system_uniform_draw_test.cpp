#include "runtime/random/health_check.h"
#include "runtime/random/system_uniform_draw.h"
#include "runtime/runtime_error.h"
#include "support/raised_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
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

const std::string kStuck = "it gave one byte 6 times in a row, as a stuck source does";
const std::string kFarFromUniform =
    "it gave one byte 20 times in 512, as a source far from uniform does";
const std::string kRepeated = "it gave the same block twice, as a source that repeats itself does";

std::vector<float> draws(UniformDraw& source, std::size_t n) {
    std::vector<float> taken;
    for (std::size_t i = 0; i < n; ++i) {
        taken.push_back(source.next());
    }
    return taken;
}

// A system source that passes the health tests and whose words can be told again: a
// Mersenne Twister from a fixed seed. It fails from fill number `failing` on.
struct SoundFill {
    std::mt19937 words{2027u};
    int fills = 0;
    int failing = -1;

    void operator()(std::span<std::uint32_t> block) {
        if (fills++ == failing) {
            raiseRandomSourceUnavailable("Function not implemented");
        }
        for (std::uint32_t& word : block) {
            word = words();
        }
    }
};

using Block = std::array<std::uint32_t, SystemUniformDraw::kBlockWords>;

Block soundBlock(std::uint32_t seed) {
    std::mt19937 words(seed);
    Block block{};
    for (std::uint32_t& word : block) {
        word = words();
    }
    return block;
}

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
    SoundFill fill;
    SystemUniformDraw sequence(std::ref(fill));
    EXPECT_EQ(fill.fills, 1) << "the first block is read at once";
    const std::vector<float> taken = draws(sequence, 2 * SystemUniformDraw::kBlockWords + 1);
    EXPECT_EQ(fill.fills, 3);
    std::mt19937 told(2027u);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i], static_cast<float>(told() >> 8) * 0x1p-24f) << "draw " << i;
    }
}

TEST(SystemUniformDraw, TheTopWordGivesTheLargestDrawBelowOne) {
    SystemUniformDraw sequence([](std::span<std::uint32_t> words) {
        std::ranges::copy(soundBlock(5), words.begin());
        words[0] = 0xFFFFFF00u | (words[0] & 0xFFu);
    });
    EXPECT_EQ(sequence.next(), 1.0f - 0x1p-24f);
}

TEST(SystemUniformDraw, AFailingSystemSourceRaisesItsOwnErrorAtStartAndOnARefill) {
    SoundFill atStart{.failing = 0};
    expectUnavailable([&] { SystemUniformDraw sequence(std::ref(atStart)); },
                      "Function not implemented");

    SoundFill onRefill{.failing = 1};
    SystemUniformDraw sequence(std::ref(onRefill));
    draws(sequence, SystemUniformDraw::kBlockWords);
    expectUnavailable([&] { sequence.next(); }, "Function not implemented");
}

// Blocks as broken sources give them, and sound blocks with a fault put in at the edge of
// each test's cut-off; each is the first block, so a failing one fails before a single draw
// is handed out. Shown as rolls, the alternating words give 1 : 6 : 1 : 6 for d6, the stuck
// top byte all 6s, the counter all 1s.
TEST(SystemUniformDraw, ABlockThatFailsAHealthTestGivesNoDrawAndASoundOneIsKept) {
    struct Row {
        const char* name;
        std::function<void(Block&)> spoil; // on a sound block
        std::string failure;               // empty for a block that passes
    };
    // `count` words from `first` on, `every` apart, given at byte `place` one value that
    // the sound block has nowhere at that place, so that no byte of its own adds to them.
    const auto equalBytes = [](std::size_t place, std::size_t first, std::size_t count,
                               std::size_t every) {
        return [=](Block& block) {
            const unsigned shift = 8 * static_cast<unsigned>(place);
            std::array<bool, 256> present{};
            for (const std::uint32_t word : block) {
                present[(word >> shift) & 0xFFu] = true;
            }
            const auto absent =
                static_cast<std::uint32_t>(std::ranges::find(present, false) - present.begin());
            ASSERT_LT(absent, 256u) << "the sound block has every byte value";
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t& word = block[first + i * every];
                word = (word & ~(0xFFu << shift)) | (absent << shift);
            }
        };
    };
    const Row rows[] = {
        {"sound", [](Block&) {}, ""},
        {"all zero bytes", [](Block& b) { b.fill(0u); }, kStuck},
        {"all one bits", [](Block& b) { b.fill(0xFFFFFFFFu); }, kStuck},
        {"one word over and over", [](Block& b) { b.fill(0x5EEDF00Du); }, kStuck},
        {"two words by turns",
         [](Block& b) {
             for (std::size_t i = 0; i < b.size(); ++i) {
                 b[i] = i % 2 == 0 ? 0x1F2E3D4Cu : 0xE1D2C3B4u;
             }
         },
         kFarFromUniform},
        {"the top byte stuck",
         [](Block& b) {
             for (std::uint32_t& word : b) {
                 word |= 0xFF000000u;
             }
         },
         kStuck},
        {"a counter",
         [](Block& b) {
             for (std::size_t i = 0; i < b.size(); ++i) {
                 b[i] = static_cast<std::uint32_t>(i);
             }
         },
         kStuck},
        {"one place's byte 6 times in a row", equalBytes(2, 600, 6, 1), kStuck},
        {"one place's byte 5 times in a row", equalBytes(2, 600, 5, 1), ""},
        // The second window of the lowest bytes begins at word 512.
        {"a window's first byte 20 times in it", equalBytes(0, 512, 20, 25), kFarFromUniform},
        {"a window's first byte 19 times in it", equalBytes(0, 512, 19, 25), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Block block = soundBlock(11);
        row.spoil(block);
        const auto fill = [&](std::span<std::uint32_t> words) {
            std::ranges::copy(block, words.begin());
        };
        if (!row.failure.empty()) {
            expectUnavailable([&] { SystemUniformDraw sequence(fill); }, row.failure);
        } else {
            SystemUniformDraw sequence(fill);
            EXPECT_EQ(sequence.next(), static_cast<float>(block[0] >> 8) * 0x1p-24f);
        }
    }
}

// A sound source that stops later, or starts to repeat its block, fails at that refill and
// each draw after it asks the source again.
TEST(SystemUniformDraw, ASourceThatBreaksLaterFailsOnTheRefillAndNeverHandsOutItsBlock) {
    struct Row {
        const char* name;
        std::function<Block(int)> block; // for each fill
        std::string failure;
    };
    const Row rows[] = {
        {"zeros from the second block on",
         [](int fill) { return fill == 0 ? soundBlock(3) : Block{}; }, kStuck},
        {"the first block again", [](int) { return soundBlock(3); }, kRepeated},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int fills = 0;
        SystemUniformDraw sequence([&](std::span<std::uint32_t> words) {
            std::ranges::copy(row.block(fills++), words.begin());
        });
        draws(sequence, SystemUniformDraw::kBlockWords);
        for (int attempt = 0; attempt < 2; ++attempt) {
            expectUnavailable([&] { sequence.next(); }, row.failure);
        }
        EXPECT_EQ(fills, 3);
    }
}

// The tests' false alarms are rare enough never to stop a user: 40 MiB of a fixed Mersenne
// Twister stream and 4 MiB of the system's own pass.
TEST(BlockHealth, ALongRunOfASoundSourceRaisesNoFalseAlarm) {
    BlockHealth health;
    std::mt19937 twister(90'000u);
    Block block{};
    for (int fill = 0; fill < 10'000; ++fill) {
        std::ranges::generate(block, std::ref(twister));
        ASSERT_FALSE(testing::raisedError([&] { health.check(block); })) << "block " << fill;
    }
    for (int fill = 0; fill < 1'000; ++fill) {
        fillFromSystem(block);
        ASSERT_FALSE(testing::raisedError([&] { health.check(block); })) << "block " << fill;
    }
}

} // namespace
} // namespace kestrovel::runtime

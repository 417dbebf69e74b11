/*
 * Feeds RollDice scripted draws, so that the text of a line, the number of draws taken and the
 * reaction to faults can be checked exactly. A table pairs draws with lines, and a split roll is
 * compared with a whole one over the same draws. The last tests cover faults in a draw's value and
 * in the floating-point flags, which outlive a single call.
 */
#include "roll/roll_dice.h"
#include "runtime/runtime_error.h"
#include "support/described_dice.h"
#include "support/raised_error.h"
#include "support/scripted_draws.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrovel::roll {
namespace {

using testing::ScriptedDraws;

// Floats just below 1 are 2^-24 apart, so this subtraction is exact and gives the draw for k =
// 2^24 - 1.
constexpr float kLargestBelowOne = 1.0f - 0x1p-24f;

RollRequest request(int count, DieType die) {
    return {RollCount::of(count).value(), die};
}

struct LineCase {
    const char* name;
    int count;
    DieType die;
    std::vector<float> draws;
    std::string line;
};

std::vector<LineCase> lineCases() {
    // The face is floor(draw * N) + 1: 0.25 on a d6 gives 1.5, so 2. 0.7f lies slightly under 0.7,
    // so on a d10 the exact product stays below 7 and the face is 7; a product rounded to float
    // would be 7.0 and give 8.
    std::vector<LineCase> cases{
        {"three_d6", 3, DieType::d6, {0.25f, 0.0f, 0.75f}, "2 : 1 : 5"},
        {"one_d30", 1, DieType::d30, {0.75f}, "23"},
        {"two_d10", 2, DieType::d10, {0.75f, 0.25f}, "8 : 3"},
        {"four_d4", 4, DieType::d4, {0.25f, 0.75f, 0.0f, 0.5f}, "2 : 4 : 1 : 3"},
        {"boundary_goes_up_d2", 1, DieType::d2, {0.5f}, "2"},
        {"float_point_seven_stays_below", 1, DieType::d10, {0.7f}, "7"},
        {"no_padding", 1, DieType::d100, {0.0625f}, "7"},
        {"ten_top_faces_d100_longest_line", 10, DieType::d100, std::vector<float>(10, 0.995f),
         "100 : 100 : 100 : 100 : 100 : 100 : 100 : 100 : 100 : 100"},
    };
    for (const testing::DescribedDie& die : testing::kDescribedDice) {
        cases.push_back({"zero_gives_one", 1, die.type, {0.0f}, "1"});
        cases.push_back(
            {"largest_draw_gives_top", 1, die.type, {kLargestBelowOne}, std::to_string(die.faces)});
    }
    return cases;
}

TEST(RollDice, LinesForScriptedDraws) {
    for (const LineCase& c : lineCases()) {
        // The two names added per die repeat, so the trace needs the number of faces to tell a
        // failing case.
        SCOPED_TRACE(std::string(c.name) + " on a d" + std::to_string(dieKind(c.die).faces));
        ScriptedDraws draws(c.draws);
        const ResultLine line = RollDice(request(c.count, c.die), draws);
        EXPECT_EQ(line.text(), c.line);
        // Taking an extra draw would leave the line right but shift every later roll.
        EXPECT_EQ(draws.taken(), static_cast<std::size_t>(c.count));
    }
}

TEST(RollDice, RequestsContinueOneSequence) {
    const std::vector<float> seven{0.1f, 0.9f, 0.35f, 0.0f, 0.6f, 0.99f, 0.5f};
    ScriptedDraws split(seven);
    ScriptedDraws whole(seven);

    // Three draws go here and the next four to the second request; a draw skipped or fetched ahead
    // between them would break the match with the seven taken at once.
    const std::string three(RollDice(request(3, DieType::d20), split).text());
    const std::string four(RollDice(request(4, DieType::d20), split).text());
    EXPECT_EQ(three + " : " + four, RollDice(request(7, DieType::d20), whole).text());
}

// A source that flags a fault while producing an otherwise valid draw.
class OverflowingDraws final : public runtime::UniformDraw {
public:
    float next() override {
        // The value returned is in range, so only the raised flag can give this fault away.
        std::feraiseexcept(FE_OVERFLOW);
        return 0.5f;
    }
};

TEST(RollDice, FaultyDrawsRaiseTheFloatingPointError) {
    const float faulty[] = {std::numeric_limits<float>::quiet_NaN(), 1.0f, -0.25f,
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    for (const float draw : faulty) {
        SCOPED_TRACE(draw);
        // The good first draw puts the fault on the second die, so checking only the first would
        // not pass.
        ScriptedDraws draws({0.5f, draw});
        const auto error = testing::raisedError([&] { RollDice(request(2, DieType::d6), draws); });
        ASSERT_TRUE(error) << "no error raised";
        EXPECT_EQ(error->number(), runtime::ErrorNumber::floatingPointFault);
    }
}

TEST(RollDice, FaultFlaggedDuringTheRollRaisesTheFloatingPointError) {
    OverflowingDraws overflowing;
    EXPECT_THROW(RollDice(request(1, DieType::d6), overflowing), runtime::RuntimeError);
    // The flag raised by the source may still be set, and must not reach later tests.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(RollDice, FaultLeftByEarlierCodeIsNotBlamedOnTheRoll) {
    // The flag is set before the roll starts, so the roll may only judge flags raised while it
    // runs; 0.5 on a d6 is 3, hence face 4.
    std::feraiseexcept(FE_INVALID);
    ScriptedDraws draws({0.5f});
    EXPECT_EQ(RollDice(request(1, DieType::d6), draws).text(), "4");
}

} // namespace
} // namespace kestrovel::roll

// The Roll and Quit handlers against a window double: the order in which Roll examines the
// options, what counts as selected, what it holds, and how failures leave it.

#include "program/handlers.h"
#include "runtime/runtime_error.h"
#include "support/described_dice.h"
#include "support/fake_form.h"
#include "support/raised_error.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrovel::program {
namespace {

using runtime::ErrorNumber;
using testing::FakeForm;

using testing::DescribedDie;
using testing::kDescribedCountOptions;
using testing::kDescribedDice;

// Floats between 0.5 and 1 lie 2^-24 apart, so the subtraction is exact and gives the last float
// before 1.
constexpr float kLargestBelowOne = 1.0f - 0x1p-24f;

// Every pair in the order Roll examines them: by count, then by die.
std::vector<std::string> allPairFetches() {
    std::vector<std::string> order;
    // The count's name is repeated before each die because Roll fetches both options anew for
    // every pair. Nine dice make 18 names a block, a figure the offsets further down rely on.
    for (const char* count : kDescribedCountOptions) {
        for (const DescribedDie& die : kDescribedDice) {
            order.emplace_back(count);
            order.emplace_back(die.option);
        }
    }
    return order;
}

// Each form gets as many draws as there are counts, enough for the longest roll, so the check on
// draws taken also catches one too many. Three rolls of the D6 give "6 : 6 : 6" and take three of
// the ten.
TEST(RollHandler, EachPairRollsItsCountOfItsDie) {
    for (std::size_t i = 0; i < kDescribedCountOptions.size(); ++i) {
        // Holds only while the count options are listed in ascending order from opt1.
        const int rolls = static_cast<int>(i) + 1;
        for (const DescribedDie& die : kDescribedDice) {
            SCOPED_TRACE(std::string(kDescribedCountOptions[i]) + " " + die.option);
            // The largest draw gives the top face: the line shows the die's face count.
            FakeForm form(std::vector<float>(kDescribedCountOptions.size(), kLargestBelowOne));
            form.values = {{kDescribedCountOptions[i], -1}, {die.option, -1}};
            cmdRoll_Click(form);
            std::string line = std::to_string(die.faces);
            for (int roll = 1; roll < rolls; ++roll) {
                line += " : " + std::to_string(die.faces);
            }
            EXPECT_EQ(form.text, line);
            EXPECT_EQ(form.draws.taken(), static_cast<std::size_t>(rolls));
        }
    }
}

TEST(RollHandler, WithNothingSelectedExaminesEveryPairInOrderAndTakesNoDraw) {
    FakeForm form;
    form.text = "typed by the user";
    cmdRoll_Click(form);
    // With no match the text box is not even fetched, so the list ends at the last die of the last
    // block. At most two controls are held at once: the count and the die of the pair under
    // examination.
    EXPECT_EQ(form.fetched, allPairFetches());
    EXPECT_EQ(form.text, "typed by the user");
    EXPECT_EQ(form.draws.taken(), 0u);
    EXPECT_EQ(form.mostHeld, 2);
    EXPECT_EQ(form.held, 0);
}

TEST(RollHandler, AMatchEndsItsBlockButLaterBlocksAreStillExamined) {
    // On a four-sided die 0.25 gives 2 and 0.75 gives 4, as floor(draw * 4) + 1 does.
    FakeForm form({0.25f, 0.75f});
    form.values = {{"opt2", -1}, {"optD4", -1}};
    cmdRoll_Click(form);
    EXPECT_EQ(form.text, "2 : 4");
    EXPECT_EQ(form.draws.taken(), 2u);

    // Block 2 stops after optD4 and the write; blocks 3 to 10 are examined in full.
    const auto all = allPairFetches();
    std::vector<std::string> expected(all.begin(), all.begin() + 18);
    // In block 2 the optD2 pair fails, the optD4 pair matches and the text box is fetched for the
    // write. The other seven dice are skipped, so the full list resumes at index 36, where block 3
    // begins.
    for (const char* name : {"opt2", "optD2", "opt2", "optD4", "txtDisp"}) {
        expected.emplace_back(name);
    }
    expected.insert(expected.end(), all.begin() + 36, all.end());
    EXPECT_EQ(form.fetched, expected);
    EXPECT_EQ(form.held, 0);
}

TEST(RollHandler, OnlyMinusOneCountsAsSelected) {
    // A plain nonzero test would accept all three values. The other option of the pair does read
    // -1 each time, so only the odd value can be what stops the roll.
    for (const std::int16_t value :
         {std::int16_t{1}, std::int16_t{-2}, std::numeric_limits<std::int16_t>::max()}) {
        FakeForm countNotSelected;
        countNotSelected.values = {{"opt1", value}, {"optD6", -1}};
        cmdRoll_Click(countNotSelected);
        EXPECT_TRUE(countNotSelected.text.empty()) << value;

        FakeForm dieNotSelected;
        dieNotSelected.values = {{"opt3", -1}, {"optD2", value}};
        cmdRoll_Click(dieNotSelected);
        EXPECT_TRUE(dieNotSelected.text.empty()) << value;
    }
}

// One way for Roll to fail. Options absent from the selected map read as not selected; a negative
// status makes that read or write fail, and 0 lets it through.
struct FailureCase {
    const char* name;
    std::map<std::string, std::int16_t, std::less<>> selected;
    std::map<std::string, runtime::Status, std::less<>> failingReads;
    runtime::Status writeStatus;
    std::vector<float> draws;
    ErrorNumber error;
    // Stays "old" unless an earlier block had already written its line.
    std::string textAfter;
};

TEST(RollHandler, FailuresRaiseTheRuntimeErrorAndGiveUpEverything) {
    // In the third case opt2 with optD4 turns 0.0 and 0.5 into "1 : 3", and that line stays when
    // block 3 then fails on opt3. In the last case the second draw is not a number, and the good
    // first roll must not reach the box on its own.
    const std::vector<FailureCase> cases{
        {"first option read", {}, {{"opt1", -5}}, 0, {}, ErrorNumber::objectCallFailed, "old"},
        {"die read of the first pair",
         {},
         {{"optD2", -5}},
         0,
         {},
         ErrorNumber::objectCallFailed,
         "old"},
        {"read after a selected pair",
         {{"opt2", -1}, {"optD4", -1}},
         {{"opt3", -7}},
         0,
         {0.0f, 0.5f},
         ErrorNumber::objectCallFailed,
         "1 : 3"},
        {"text write",
         {{"opt1", -1}, {"optD6", -1}},
         {},
         -3,
         {0.5f},
         ErrorNumber::objectCallFailed,
         "old"},
        {"faulty draw",
         {{"opt2", -1}, {"optD6", -1}},
         {},
         0,
         {0.5f, std::numeric_limits<float>::quiet_NaN()},
         ErrorNumber::floatingPointFault,
         "old"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeForm form(c.draws);
        form.text = "old";
        form.values = c.selected;
        form.readStatuses = c.failingReads;
        form.writeStatus = c.writeStatus;
        const auto error = testing::raisedError([&] { cmdRoll_Click(form); });
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(error) << "no error raised";
        EXPECT_EQ(error->number(), c.error);
        EXPECT_EQ(form.text, c.textAfter);
        // Controls fetched before the failure must be released while the error unwinds the
        // handler.
        EXPECT_EQ(form.held, 0);
    }
}

TEST(RollHandler, ObjectCallErrorNamesTheControlAndTheOperation) {
    FakeForm form;
    form.readStatuses = {{"opt1", -5}};
    const auto error = testing::raisedError([&] { cmdRoll_Click(form); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(reportLine(*error), "Error 2: option read on option button opt1 failed with "
                                  "status -5");
}

TEST(QuitHandler, EndsTheProgramAndTouchesNoControl) {
    FakeForm form;
    cmdQuit_Click(form);
    EXPECT_TRUE(form.ended);
    EXPECT_TRUE(form.fetched.empty());
}

} // namespace
} // namespace kestrovel::program

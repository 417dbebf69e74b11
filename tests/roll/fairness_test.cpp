// A statistical check of the shipped source through the whole engine: a million rolls of
// every die, and Pearson's chi-square test of the face counts.
//
// False alarms: the shipped source cannot be seeded, so each run sees new rolls. For a fair
// die the p-value is uniform on [0, 1], so a threshold of 10^-9 fails a correct source once
// in a billion runs per die, about once in 110 million runs for all nine. A die that is off
// by one face in a hundred still fails every time (the last test).

#include "roll/roll_dice.h"
#include "runtime/random/system_uniform_draw.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace kestrovel::roll {
namespace {

constexpr double kThreshold = 1e-9;
constexpr int kRolls = 1'000'000;

// P(X >= x) for X chi-square distributed with `dof` degrees of freedom, in closed form.
double chiSquareSurvival(double x, int dof) {
    if (dof % 2 == 0) {
        double term = std::exp(-x / 2);
        double sum = term;
        for (int i = 1; i < dof / 2; ++i) {
            term *= x / 2 / i;
            sum += term;
        }
        return sum;
    }
    double sum = std::erfc(std::sqrt(x / 2));
    double term = std::sqrt(2 * x / std::numbers::pi) * std::exp(-x / 2);
    for (int i = 1; i <= (dof - 1) / 2; ++i) {
        sum += term;
        term *= x / (2 * i + 1);
    }
    return sum;
}

// The p-value of the face counts of kRolls rolls, taken ten at a time through RollDice.
double facesPValue(const DieKind& die, runtime::UniformDraw& draws) {
    std::vector<long> counts(static_cast<std::size_t>(die.faces) + 1, 0);
    const RollRequest request{RollCount::of(10).value(), die.type};
    for (int done = 0; done < kRolls; done += 10) {
        const ResultLine line = RollDice(request, draws);
        std::string_view rest = line.text();
        while (!rest.empty()) {
            int face = 0;
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), face);
            EXPECT_EQ(error, std::errc());
            ++counts.at(static_cast<std::size_t>(face));
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
            if (rest.starts_with(ResultLine::kSeparator)) {
                rest.remove_prefix(ResultLine::kSeparator.size());
            }
        }
    }
    const double expected = static_cast<double>(kRolls) / die.faces;
    double chiSquare = 0;
    for (int face = 1; face <= die.faces; ++face) {
        const double difference = counts[static_cast<std::size_t>(face)] - expected;
        chiSquare += difference * difference / expected;
    }
    EXPECT_EQ(counts[0], 0);
    return chiSquareSurvival(chiSquare, die.faces - 1);
}

TEST(Fairness, SurvivalFunctionMatchesTabulatedCriticalValues) {
    EXPECT_NEAR(chiSquareSurvival(3.841, 1), 0.05, 1e-4);
    EXPECT_NEAR(chiSquareSurvival(9.488, 4), 0.05, 1e-4);
    EXPECT_NEAR(chiSquareSurvival(123.225, 99), 0.05, 1e-4);
    EXPECT_NEAR(chiSquareSurvival(23.928, 1), 1e-6, 1e-8);
}

TEST(Fairness, EveryDieOfTheShippedGeneratorPassesChiSquare) {
    runtime::SystemUniformDraw draws;
    for (const DieKind& die : kDieKinds) {
        const double p = facesPValue(die, draws);
        EXPECT_GT(p, kThreshold) << "d" << die.faces;
    }
}

// The check has the power to see a die that is off by one face in a hundred.
TEST(Fairness, ADieThatNeverShowsItsTopFaceFails) {
    class ClippedDraws final : public runtime::UniformDraw {
    public:
        float next() override { return std::fmod(inner_.next(), 0.99f); }

    private:
        runtime::SystemUniformDraw inner_;
    } clipped;
    EXPECT_LT(facesPValue(dieKind(DieType::d100), clipped), kThreshold);
}

} // namespace
} // namespace kestrovel::roll

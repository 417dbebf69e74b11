// The shipped uniform draw against a Mersenne Twister draw made the same way, and RollDice
// on the shipped draw against a floor that only draws the same values and writes them as
// digits: what the engine costs beyond the draws and the number-to-text it cannot avoid.

#include "roll/roll_dice.h"
#include "runtime/random/health_check.h"
#include "runtime/random/system_random.h"
#include "runtime/random/system_uniform_draw.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <random>

namespace {

using kestrovel::roll::DieType;
using kestrovel::roll::RollCount;
using kestrovel::roll::RollDice;
using kestrovel::roll::RollRequest;
using kestrovel::runtime::SystemUniformDraw;
using kestrovel::runtime::UniformDraw;

// A fast predictable generator behind the same interface, the kind a dice roller might use
// where fairness mattered less: the yardstick for what a draw from the system's generator
// costs.
class MersenneTwisterDraws final : public UniformDraw {
public:
    float next() override { return static_cast<float>(generator_() >> 8) * 0x1p-24f; }

private:
    std::mt19937 generator_{2026u};
};

template <typename Source> void BM_Draw(benchmark::State& state) {
    Source draws;
    for (auto _ : state) {
        benchmark::DoNotOptimize(draws.next());
    }
}

// A block read from the system's generator, with and without the health tests the shipped
// sequence runs on it; per word, so per draw.
void BM_RefillPerDraw(benchmark::State& state, bool checked) {
    std::array<std::uint32_t, SystemUniformDraw::kBlockWords> block{};
    kestrovel::runtime::BlockHealth health;
    for (auto _ : state) {
        kestrovel::runtime::fillFromSystem(block);
        if (checked) {
            health.check(block);
        }
        benchmark::DoNotOptimize(block);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}

void BM_RollDice(benchmark::State& state, int count, DieType die) {
    SystemUniformDraw draws;
    const RollRequest request{RollCount::of(count).value(), die};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollDice(request, draws));
    }
}

void BM_DrawAndWriteFloor(benchmark::State& state, int count) {
    SystemUniformDraw draws;
    std::array<char, 64> buffer{};
    for (auto _ : state) {
        char* out = buffer.data();
        for (int i = 0; i < count; ++i) {
            const auto value = static_cast<int>(draws.next() * 0x1p24f);
            out = std::to_chars(out, buffer.data() + buffer.size(), value % 100 + 1).ptr;
        }
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK_TEMPLATE(BM_Draw, SystemUniformDraw);
BENCHMARK_TEMPLATE(BM_Draw, MersenneTwisterDraws);
BENCHMARK_CAPTURE(BM_RefillPerDraw, unchecked, false);
BENCHMARK_CAPTURE(BM_RefillPerDraw, health_checked, true);
BENCHMARK_CAPTURE(BM_RollDice, one_d6, 1, DieType::d6);
BENCHMARK_CAPTURE(BM_DrawAndWriteFloor, one, 1);
BENCHMARK_CAPTURE(BM_RollDice, ten_d100, 10, DieType::d100);
BENCHMARK_CAPTURE(BM_DrawAndWriteFloor, ten, 10);

} // namespace

BENCHMARK_MAIN();

// RollDice against a floor that only draws the same values and writes them as digits:
// what the engine costs beyond the draws and the number-to-text it cannot avoid.

#include "roll/roll_dice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>

namespace {

using kestrovel::roll::DieType;
using kestrovel::roll::RollCount;
using kestrovel::roll::RollDice;
using kestrovel::roll::RollRequest;
using kestrovel::runtime::UniformSequence;

UniformSequence fixedSequence() {
    std::seed_seq state{2026u, 12u, 18u};
    return UniformSequence(state);
}

void BM_RollDice(benchmark::State& state, int count, DieType die) {
    UniformSequence draws = fixedSequence();
    const RollRequest request{RollCount::of(count).value(), die};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollDice(request, draws));
    }
}

void BM_DrawAndWriteFloor(benchmark::State& state, int count) {
    UniformSequence draws = fixedSequence();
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

BENCHMARK_CAPTURE(BM_RollDice, one_d6, 1, DieType::d6);
BENCHMARK_CAPTURE(BM_DrawAndWriteFloor, one, 1);
BENCHMARK_CAPTURE(BM_RollDice, ten_d100, 10, DieType::d100);
BENCHMARK_CAPTURE(BM_DrawAndWriteFloor, ten, 10);

} // namespace

BENCHMARK_MAIN();

// Colour blending runs for every pixel row of a gradient and every menu item, so it must stay
// cheap: a row of 256 weights timed beside the same blend written inline in integers, whose
// results are compared with ours first.
#include "SideBySide.h"
#include "platform/core/Color.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using velmora::ColorValue;

constexpr int kWeights = 256;

std::array<ColorValue, kWeights> figureRow(ColorValue first, ColorValue second)
{
    std::array<ColorValue, kWeights> row{};
    for (int weight = 0; weight < kWeights; ++weight)
        row[weight] = velmora::BlendColor(first, second, weight);
    return row;
}

// (weight * x + (255 - weight) * y) / 255 to the nearest: with an odd divisor there are no
// halves to round to even.
std::array<ColorValue, kWeights> floorRow(ColorValue first, ColorValue second)
{
    const ColorValue a = velmora::isSystemColor(first) ? velmora::translateColor(first) : first & 0xFFFFFFu;
    const ColorValue b = velmora::isSystemColor(second) ? velmora::translateColor(second) : second & 0xFFFFFFu;
    std::array<ColorValue, kWeights> row{};
    for (int weight = 0; weight < kWeights; ++weight) {
        ColorValue mixed = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
            mixed |= static_cast<ColorValue>((weight * x + (255 - weight) * y + 127) / 255) << shift;
        }
        row[weight] = mixed;
    }
    return row;
}

void blendColorGradientRow(benchmark::State& state)
{
    ColorValue first = 0x00FFD394, second = 0x00000080;
    if (figureRow(first, second) != floorRow(first, second)) {
        state.SkipWithError("the floor blended otherwise");
        return;
    }
    // Not constants to the compiler, which would otherwise work the floor's row out beforehand.
    const auto blend = [&](auto row) {
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        benchmark::DoNotOptimize(row(first, second));
    };
    const velmora::bench::Rounds rounds = velmora::bench::alternate(
        state, 500, velmora::bench::Clock::Thread, [&] { blend(figureRow); }, [&] { blend(floorRow); });
    velmora::bench::report(state, "the same blend inline in integer arithmetic", rounds);
}
BENCHMARK(blendColorGradientRow)->Iterations(15);

} // namespace

BENCHMARK_MAIN();

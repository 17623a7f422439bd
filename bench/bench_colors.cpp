// Colour blending runs for every pixel row of a gradient and every menu item, so it must stay cheap.
#include "platform/core/Color.h"

#include <benchmark/benchmark.h>

static void blendColorGradientRow(benchmark::State& state)
{
    for (auto _ : state) {
        velmora::ColorValue sum = 0;
        for (int weight = 0; weight <= 255; ++weight)
            sum ^= velmora::BlendColor(0x00FFD394, 0x00000080, weight);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(blendColorGradientRow);

BENCHMARK_MAIN();

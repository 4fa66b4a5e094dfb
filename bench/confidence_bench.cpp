// The confidence model's trees on their own: pixels of evidence drawn at random, through each
// map's forest as ExpectedErrorMap takes them (several at a time) and one at a time.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "confidence/confidence_forest.h"

namespace {

using namespace tevra;

std::vector<ForestInputs> RandomInputs(std::size_t count) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> value(0.0, 0.6);
    std::vector<ForestInputs> inputs(count);
    for (ForestInputs& x : inputs) {
        for (double& v : x) v = value(random);
        x[0] = 0.0;
        x[1] = 0.0;
    }
    return inputs;
}

void BM_ForestDegrees(benchmark::State& state) {
    const ConfidenceForest& forest =
        DefaultForest(state.range(0) == 0 ? NormalSet::Estimated : NormalSet::Updated);
    const bool together = state.range(1) != 0;
    const std::vector<ForestInputs> inputs = RandomInputs(4096);
    std::vector<double> out(inputs.size());
    for (auto _ : state) {
        if (together)
            ForestDegreesOf(forest, inputs.data(), static_cast<int>(inputs.size()), out.data());
        else
            for (std::size_t i = 0; i < inputs.size(); ++i)
                out[i] = ForestDegrees(forest, inputs[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}
BENCHMARK(BM_ForestDegrees)->ArgNames({"updated", "together"})->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace

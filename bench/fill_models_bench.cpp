// fillRandom with each C library generator behind rand(): this
// program's own rand() and srand() (tests/input/stand_in_rand.cpp) run it,
// and the fill takes the path the fill's check chooses, as it would on that
// C library, once into arrays fresh from their prefault, as the program
// fills its own. Beside each, the same generator called once per element,
// each model's steps alone, and one core's store limit, memset of the same
// bytes into fresh arrays too.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "bench_rows.h"
#include "driver/arrays.h"
#include "input/fillRandom.h"
#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"
#include "stand_in_generators.h"

namespace {

using namespace spans;

// The fill by the path the fill's check chose for the stand-in, which must
// be the one expected of it, the generator's own model (calls for musl's,
// which has none): a figure for calls under a model's name is no figure,
// and the suite fails on it. Each iteration is one fill into arrays fresh
// from their prefault, as the program's input phase is.
void BM_FillStandIn(benchmark::State& state, const standInCase* generator) {
  useStandIn(generator->generator);
  const fillPath path = recogniseFillPath();
  if (path != generator->expected) {
    const std::string why = std::string("the fill's check chose ") + fillPathName(path);
    recordFailure(std::string("BM_FillStandIn/") + generator->name, state.range(0), why);
    state.SkipWithError(why.c_str());
    return;
  }
  std::srand(1);
  timeIntoFreshArrays(state, static_cast<std::int32_t>(state.range(0)),
                      [path](std::int32_t* arr, std::int32_t n) { fillRandomBy(path, arr, n); });
}

void BM_StandInLoop(benchmark::State& state, const standInCase* generator) {
  useStandIn(generator->generator);
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  std::srand(1);
  for (auto _ : state) {
    for (std::int32_t i = 0; i < n; ++i) arrays.arr[i] = temperatureOf(std::rand());
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  reportPerElement(state, n);
  releaseArrays(arrays);
}

// 2^16 elements stay in a core's own cache, 2^20 in the shared one; 2^24
// and 2^26 lie past every cache, where a fill meets the memory's limit.
void sizes(benchmark::internal::Benchmark* b) {
  for (const int power : {16, 20, 24, 26}) b->Arg(std::int64_t{1} << power);
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < standInCaseCount(); ++i) {
    const standInCase* generator = &standInCases()[i];
    if (!generator->library) continue;  // the near ones and the unknown one
    benchmark::RegisterBenchmark((std::string("BM_FillStandIn/") + generator->name).c_str(),
                                 BM_FillStandIn, generator)
        ->Apply(sizes)
        ->UseManualTime();
    benchmark::RegisterBenchmark((std::string("BM_StandInLoop/") + generator->name).c_str(),
                                 BM_StandInLoop, generator)
        ->Apply(sizes);
  }
  registerSteps(sizes);
  benchmark::RegisterBenchmark("BM_MemsetFresh", BM_MemsetFresh)->Apply(sizes)->UseManualTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failuresStatus("fill_models_bench");
}

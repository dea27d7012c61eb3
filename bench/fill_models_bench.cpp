// fillRandom with each C library generator it knows behind rand(): this
// program's own rand() and srand() (tests/input/stand_in_rand.cpp) run it,
// and the fill takes the path its check chooses, as it would on that C
// library. Beside each, the same generator called once per element, each
// model's steps alone, and one core's store limit, memset of the same bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "driver/arrays.h"
#include "input/fillRandom.h"
#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"
#include "memory/elementBytes.h"
#include "stand_in_generators.h"

namespace {

using namespace spans;

spanArrays arraysFor(benchmark::State& state, std::int32_t n) {
  const arraysOrRefusal memory = allocateArrays(n, {});
  if (memory.arrays.arr == nullptr) state.SkipWithError(memory.refusal.c_str());
  return memory.arrays;
}

void reportPerElement(benchmark::State& state, std::int32_t n) {
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The fill by the path the check chose for the stand-in, which must be the
// generator's own model: a figure for calls under a model's name is no
// figure.
void BM_FillStandIn(benchmark::State& state, const standInCase* generator) {
  useStandIn(generator->generator);
  const fillPath path = recogniseFillPath();
  if (path != generator->expected) {
    state.SkipWithError((std::string("the check chose ") + fillPathName(path)).c_str());
    return;
  }
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  std::srand(1);
  for (auto _ : state) {
    fillRandomBy(path, arrays.arr, n);
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  reportPerElement(state, n);
  releaseArrays(arrays);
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

// One of a model's steps alone, continuing one sequence from a state every
// model holds: the fill less reading the generator and handing it back.
void BM_Step(benchmark::State& state, advanceFunction advance) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  generatorState s{};
  for (int j = 0; j < kStateWords; ++j)
    s.words[j] = 0x9E3779B9u * static_cast<std::uint32_t>(j + 1);
  s.words[0] = 12345u;  // Park and Miller's x lies in 1 .. 2^31 - 2
  for (auto _ : state) {
    advance(s, arrays.arr, n);
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  reportPerElement(state, n);
  releaseArrays(arrays);
}

void BM_Memset(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  for (auto _ : state) {
    std::memset(arrays.arr, 0x5A, static_cast<std::size_t>(elementBytes(n)));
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
    if (generator->expected == fillPath::perCall) continue;  // the near ones
    benchmark::RegisterBenchmark((std::string("BM_FillStandIn/") + generator->name).c_str(),
                                 BM_FillStandIn, generator)
        ->Apply(sizes);
    benchmark::RegisterBenchmark((std::string("BM_StandInLoop/") + generator->name).c_str(),
                                 BM_StandInLoop, generator)
        ->Apply(sizes);
  }
  for (const auto& [model, steps] :
       {std::pair<const char*, const stepList*>{"Glibc", &glibcSteps()},
        {"Microsoft", &microsoftSteps()},
        {"ParkMillerDarwin", &parkMillerSteps<parkMillerVariant::darwin>()},
        {"ParkMillerFreeBsd", &parkMillerSteps<parkMillerVariant::freeBsd>()}}) {
    for (int i = 0; i < steps->count; ++i) {
      benchmark::RegisterBenchmark((std::string("BM_Step/") + model + steps->steps[i].name).c_str(),
                                   BM_Step, steps->steps[i].advance)
          ->Apply(sizes);
    }
  }
  benchmark::RegisterBenchmark("BM_Memset", BM_Memset)->Apply(sizes);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

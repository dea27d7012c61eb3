// How each pass's cost grows with n on the input shapes where the two passes
// differ, and what the input generation costs against a plain rand() loop. Arrays come from the
// program's own allocator (committed, huge pages), so the timed loops measure the passes, not page
// faults.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "driver/arrays.h"
#include "driver/checksum.h"
#include "input/fillRandom.h"
#include "input/temperatureRange.h"
#include "passes/temperature.h"

namespace {

// The arrays for one benchmark, with no memory limits of its own; where
// they cannot be had, null ones, and the benchmark is skipped with the
// refusal's line.
spanArrays arraysFor(benchmark::State& state, std::int32_t n) {
  const arraysOrRefusal memory = allocateArrays(n, {});
  if (memory.arrays.arr == nullptr) state.SkipWithError(memory.refusal.c_str());
  return memory.arrays;
}

enum class Shape { Random, Rising, NonIncreasing, AllEqual };

// Fills `copies` consecutive arrays of n elements. Random copies differ from
// each other; the other shapes repeat.
void makeInput(Shape shape, std::int32_t* arr, std::int32_t n, std::int32_t copies) {
  if (shape == Shape::Random) {
    std::srand(1);
    fillRandom(arr, n * copies);
    return;
  }
  for (std::int32_t copy = 0; copy < copies; ++copy) {
    std::int32_t* const a = arr + static_cast<std::ptrdiff_t>(copy) * n;
    for (std::int32_t i = 0; i < n; ++i) {
      switch (shape) {
        case Shape::Rising:  // every walk goes back to the start: quadratic
          a[i] = i;
          break;
        case Shape::NonIncreasing:  // nothing is ever discarded: the deepest stack
          a[i] = n - i;
          break;
        default:  // all equal: equal values stop walks and stay on the stack
          a[i] = 60;
          break;
      }
    }
  }
}

// A branch predictor replays a small array it has seen a few thousand times,
// which makes random input look as cheap as sorted input. Small sizes
// therefore cycle through distinct copies adding up to kPoolElements, more
// than the predictor can remember, yet within the last-level cache.
constexpr std::int32_t kPoolElements = 1 << 20;

std::int32_t copiesFor(std::int32_t n) { return n >= kPoolElements ? 1 : kPoolElements / n; }

void reportPerElement(benchmark::State& state, std::int32_t n) {
  state.SetComplexityN(n);
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

constexpr std::int64_t kSmallest = 1 << 10;
constexpr std::int64_t kLargest = 1 << 24;
// Rising input costs the backward scan n^2 / 2 comparisons: 2^15 is ~0.5 s.
constexpr std::int64_t kLargestQuadratic = 1 << 15;

using Pass = void (*)(const std::int32_t*, std::int32_t, std::int32_t*);

Pass otherPass(Pass pass) {
  return pass == temperatureUnoptimized ? temperatureOptimized : temperatureUnoptimized;
}

// One indirect call per whole pass; the per-element loops are untouched.
// After timing, the other pass runs on the input last timed, and a result
// that differs fails the benchmark: a figure for a wrong answer is no figure.
void BM_Pass(benchmark::State& state, Pass pass, Shape shape) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t copies = copiesFor(n);
  const spanArrays arrays = arraysFor(state, n * copies);
  if (arrays.arr == nullptr) return;
  makeInput(shape, arrays.arr, n, copies);
  std::int32_t copy = 0;
  const std::int32_t* timed = arrays.arr;
  for (auto _ : state) {
    timed = arrays.arr + static_cast<std::ptrdiff_t>(copy) * n;
    pass(timed, n, arrays.result);
    benchmark::DoNotOptimize(arrays.result);
    benchmark::ClobberMemory();
    copy = copy + 1 == copies ? 0 : copy + 1;
  }
  // A span depends only on what comes before it, so a prefix checks as
  // well as the whole; on rising input the backward scan is quadratic and
  // checks the first kLargestQuadratic elements only.
  const bool quadraticCheck = pass == temperatureOptimized && shape == Shape::Rising;
  const std::int32_t checked =
      quadraticCheck ? std::min(n, static_cast<std::int32_t>(kLargestQuadratic)) : n;
  std::vector<std::int32_t> reference(static_cast<std::size_t>(checked));
  otherPass(pass)(timed, checked, reference.data());
  if (!std::equal(reference.begin(), reference.end(), arrays.result)) {
    state.SkipWithError("the two passes disagree on the input just timed");
  }
  reportPerElement(state, n);
  releaseArrays(arrays);
}

// The reference the fill is measured against: one rand() call per element,
// as the C library's interface offers it.
void randLoop(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = temperatureOf(std::rand());
}

using Fill = void (*)(std::int32_t*, std::int32_t);

// One indirect call per whole fill.
void BM_Fill(benchmark::State& state, Fill fill) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  for (auto _ : state) {
    fill(arrays.arr, n);
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  reportPerElement(state, n);
  releaseArrays(arrays);
}

// The run's self-check, outside every figure: the checksum after the stack
// pass reads the result array, the one after the backward scan also marks
// every element unwritten. Both are bound by memory bandwidth at sizes well
// past the last-level cache, so the largest size says what 2^31 elements cost.
using Sweep = std::uint64_t (*)(std::int32_t*, std::int32_t);

std::uint64_t readOnly(std::int32_t* values, std::int32_t n) { return checksum(values, n); }

void BM_Checksum(benchmark::State& state, Sweep sweep) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sweep(arrays.result, n));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n * 4);
  reportPerElement(state, n);
  releaseArrays(arrays);
}

void linearSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(kSmallest, kLargest)->Complexity()->Unit(benchmark::kMicrosecond);
}

void quadraticSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(2)
      ->Range(kSmallest, kLargestQuadratic)
      ->Complexity()
      ->Unit(benchmark::kMicrosecond);
}

struct NamedPass {
  const char* name;
  Pass pass;
};

struct NamedShape {
  const char* name;
  Shape shape;
};

const NamedPass kPasses[] = {{"BackwardScan", temperatureUnoptimized},
                             {"StackPass", temperatureOptimized}};
const NamedShape kShapes[] = {{"Random", Shape::Random},
                              {"Rising", Shape::Rising},
                              {"NonIncreasing", Shape::NonIncreasing},
                              {"AllEqual", Shape::AllEqual}};

// Every pass on every shape, named BM_Pass/<pass>_<shape>/<n>.
void registerBenchmarks() {
  benchmark::RegisterBenchmark("BM_FillRandom", BM_Fill, fillRandom)->Apply(linearSizes);
  benchmark::RegisterBenchmark("BM_RandLoop", BM_Fill, randLoop)->Apply(linearSizes);
  for (const auto& [name, sweep] : {std::pair<const char*, Sweep>{"Read", readOnly},
                                    {"ReadAndMarkUnwritten", checksumAndMarkUnwritten}}) {
    benchmark::RegisterBenchmark((std::string("BM_Checksum/") + name).c_str(), BM_Checksum, sweep)
        ->RangeMultiplier(8)
        ->Range(std::int64_t{1} << 21, std::int64_t{1} << 27)
        ->Unit(benchmark::kMillisecond);
  }
  for (const NamedPass& p : kPasses) {
    for (const NamedShape& s : kShapes) {
      const bool quadratic = p.pass == temperatureUnoptimized && s.shape == Shape::Rising;
      const std::string name = std::string("BM_Pass/") + p.name + "_" + s.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Pass, p.pass, s.shape)
          ->Apply(quadratic ? quadraticSizes : linearSizes);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

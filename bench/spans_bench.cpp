// How each pass's cost grows with n on the input shapes where the two passes
// differ; what the input generation costs against a plain rand() loop, and
// each of the generators' steps this CPU runs; what the checksum's
// sweeps cost on one worker and on all; and, beside them, the store limit:
// a plain memset of the same sizes. Arrays come from the program's own
// allocator (prefaulted; huge pages where granted), so the timed loops
// measure the work, not page faults.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench_rows.h"
#include "driver/arrays.h"
#include "driver/checksum.h"
#include "input/fillRandom.h"
#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "input/temperatureRange.h"
#include "memory/elementBytes.h"
#include "memory/prefault.h"
#include "passes/temperature.h"

namespace {

using namespace spans;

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

constexpr std::int64_t kSmallest = 1 << 10;
constexpr std::int64_t kLargest = 1 << 24;
// Rising input costs the backward scan n^2 / 2 comparisons: 2^29 at 2^15,
// tenths of a second.
constexpr std::int64_t kLargestQuadratic = 1 << 15;

using Pass = void (*)(const std::int32_t*, std::int32_t, std::int32_t*);

Pass otherPass(Pass pass) {
  return pass == temperatureUnoptimized ? temperatureOptimized : temperatureUnoptimized;
}

// The spans rising input has: every element before index i is smaller, so
// index i counts i. What the stack pass is compared with where the
// backward scan on that input would take minutes.
void risingSpans(const std::int32_t* /*arr*/, std::int32_t n, std::int32_t* result) {
  for (std::int32_t i = 0; i < n; ++i) result[i] = i;
}

// What a pass's whole result is compared with: the other pass, but the
// spans' closed form where the other is the backward scan on rising input
// past kLargestQuadratic.
struct resultReference {
  Pass expected;
  const char* mismatch;
};

resultReference referenceFor(Pass pass, Shape shape, std::int32_t n) {
  if (pass == temperatureOptimized && shape == Shape::Rising && n > kLargestQuadratic) {
    return {risingSpans, "the stack pass disagrees with the spans rising input has"};
  }
  return {otherPass(pass), "the two passes disagree on the input just timed"};
}

// One indirect call per whole pass; the per-element loops are untouched.
// After timing, the whole result on the input last timed is compared with
// its reference (referenceFor), and a result that differs fails the suite and labels the
// row: a figure for a wrong answer is no figure.
void BM_Pass(benchmark::State& state, const std::string& name, Pass pass, Shape shape) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t copies = copiesFor(n);
  const spans::spanArrays arrays = arraysFor(state, n * copies);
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
  const resultReference reference = referenceFor(pass, shape, n);
  std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
  reference.expected(timed, n, expected.data());
  if (!std::equal(expected.begin(), expected.end(), arrays.result)) {
    recordFailure(name, n, reference.mismatch);
    state.SetLabel("DISAGREE");
  }
  reportPerElement(state, n);
  spans::releaseArrays(arrays);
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
  const spans::spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  for (auto _ : state) {
    fill(arrays.arr, n);
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  reportPerElement(state, n);
  spans::releaseArrays(arrays);
}

// The run's checksums, outside every figure: the checksum after the stack
// pass reads the result array, the one after the backward scan also marks
// every element unwritten. Both are bound by memory bandwidth at sizes well
// past the last-level cache, so the largest size says what 2^31 elements
// cost.
using Sweep = std::uint64_t (*)(std::int32_t*, std::int32_t, unsigned);

std::uint64_t readOnly(std::int32_t* values, std::int32_t n, unsigned workers) {
  return spans::checksum(values, n, workers);
}

void BM_Checksum(benchmark::State& state, Sweep sweep, unsigned workers) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spans::spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sweep(arrays.result, n, workers));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(spans::elementBytes(n)));
  reportPerElement(state, n);
  state.counters["workers"] = workers;
  spans::releaseArrays(arrays);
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

// The sweeps' sizes: from inside the last-level cache to 512 MiB.
constexpr std::int64_t kSweepSizes[] = {std::int64_t{1} << 21, std::int64_t{1} << 24,
                                        std::int64_t{1} << 27};

// Wall time: the library's default, the main thread's CPU time, leaves out
// what the helper threads spend, and the main thread's waits for them.
void sweepSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : kSweepSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Every size of the fill and of the sweeps, so that each has its limit.
void memsetSizes(benchmark::internal::Benchmark* b) {
  std::vector<std::int64_t> sizes(std::begin(kSweepSizes), std::end(kSweepSizes));
  for (std::int64_t n = kSmallest; n <= kLargest; n *= 4) sizes.push_back(n);
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  for (const std::int64_t n : sizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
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

// The whole suite; the passes' rows, every pass on every shape, are named
// BM_Pass/<pass>_<shape>/<n>.
void registerBenchmarks() {
  benchmark::RegisterBenchmark("BM_FillRandom", BM_Fill, fillRandom)->Apply(linearSizes);
  benchmark::RegisterBenchmark("BM_RandLoop", BM_Fill, randLoop)->Apply(linearSizes);
  registerSteps(linearSizes);
  benchmark::RegisterBenchmark("BM_Memset", BM_Memset)->Apply(memsetSizes);
  const std::pair<const char*, unsigned> workerCounts[] = {
      {"OneWorker", 1u}, {"AllWorkers", spans::prefaultWorkers()}};
  for (const auto& [sweepName, sweep] :
       {std::pair<const char*, Sweep>{"Read", readOnly},
        {"ReadAndMarkUnwritten", spans::checksumAndMarkUnwritten}}) {
    for (const auto& [workersName, workers] : workerCounts) {
      const std::string name = std::string("BM_Checksum/") + sweepName + "_" + workersName;
      benchmark::RegisterBenchmark(name.c_str(), BM_Checksum, sweep, workers)->Apply(sweepSizes);
    }
  }
  for (const NamedPass& p : kPasses) {
    for (const NamedShape& s : kShapes) {
      const bool quadratic = p.pass == temperatureUnoptimized && s.shape == Shape::Rising;
      const std::string name = std::string("BM_Pass/") + p.name + "_" + s.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Pass, name, p.pass, s.shape)
          ->Apply(quadratic ? quadraticSizes : linearSizes);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  // What the sweeps' rows depend on, beside them in the output: the chunk
  // the workers take in turn, their cap, and how many this machine gets.
  benchmark::AddCustomContext("prefault_chunk_mib", std::to_string(kPrefaultChunkBytes >> 20));
  benchmark::AddCustomContext("prefault_workers_cap", std::to_string(kMaxPrefaultWorkers));
  benchmark::AddCustomContext("prefault_workers", std::to_string(prefaultWorkers()));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failuresStatus("spans_bench");
}

#pragma once

// What the rows of both Google Benchmark suites (spans_bench.cpp,
// fill_models_bench.cpp) share: their arrays from the program's own
// allocator (committed; huge pages where granted), the failures that end a
// suite with status 1, the per-element figure, each model's steps alone,
// the store limit every figure stands beside, and writes timed once into
// arrays fresh from their prefault, as the program's input is.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "driver/arrays.h"
#include "input/glibc.h"
#include "input/microsoft.h"
#include "input/parkMiller.h"
#include "input/steps.h"
#include "memory/elementBytes.h"

// Every benchmark that could not be measured or measured a wrong answer,
// with why; the suite ends with status 1 when there is any. The library's
// own error state will not do: SkipWithError leaves the exit status 0, and
// libbenchmark 1.7.1 crashes fitting Complexity() over a family whose every
// size erred, so no row that fits an order calls it.
inline std::vector<std::string> gFailures;

// Adds what failed at n, and why, to gFailures once. Cost: a search of the
// failures so far.
inline void recordFailure(const std::string& what, std::int64_t n, const std::string& why) {
  const std::string failure = what + " at n = " + std::to_string(n) + ": " + why;
  // The library runs a benchmark more than once to find its iterations.
  if (std::find(gFailures.begin(), gFailures.end(), failure) == gFailures.end()) {
    gFailures.push_back(failure);
  }
}

// The arrays for one benchmark, with no memory limits of its own; where
// they cannot be had, null ones, and the benchmark is counted as failed and
// labelled with the refusal, its loop run empty (the library insists on
// the loop). Release them with spans::releaseArrays.
inline spans::spanArrays arraysFor(benchmark::State& state, std::int32_t n) {
  const spans::arraysOrRefusal memory = spans::allocateArrays(n, {});
  if (memory.arrays.arr == nullptr) {
    recordFailure("the arrays", n, memory.refusal);
    state.SetLabel("REFUSED: " + memory.refusal);
    for (auto _ : state) {
    }
    state.SetComplexityN(n);  // which Complexity() checks for every run
  }
  return memory.arrays;
}

// The row's n for Complexity(), and its time per element as a counter.
inline void reportPerElement(benchmark::State& state, std::int32_t n) {
  state.SetComplexityN(n);
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Times `write` once per iteration into arrays allocated and prefaulted
// for that iteration alone (allocateArrays), as the program's input phase
// finds its array: the write meets pages fresh from the prefault, never
// ones warm from the iteration before, whose lines a repeated write of one
// buffer may still find in the cache. The allocation, the prefault and the
// release stay off the clock, so the row must be registered with
// UseManualTime(). Where the arrays cannot be had, the row fails as
// arraysFor's does. Cost per iteration: the allocation and prefault of both
// arrays of n elements, beside the write.
template <typename Write>
void timeIntoFreshArrays(benchmark::State& state, std::int32_t n, Write write) {
  for (auto _ : state) {
    const spans::arraysOrRefusal memory = spans::allocateArrays(n, {});
    if (memory.arrays.arr == nullptr) {
      recordFailure("the arrays", n, memory.refusal);
      state.SkipWithError(memory.refusal.c_str());
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    write(memory.arrays.arr, n);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(memory.arrays.arr);
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    spans::releaseArrays(memory.arrays);
  }
  reportPerElement(state, n);
}

// The store limit: one core writing the row's n elements with the C
// library's memset.
inline void BM_Memset(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spans::spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  for (auto _ : state) {
    std::memset(arrays.arr, 0x5A, static_cast<std::size_t>(spans::elementBytes(n)));
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(spans::elementBytes(n)));
  reportPerElement(state, n);
  spans::releaseArrays(arrays);
}

// The store limit as the program's input meets it: memset of the row's n
// elements into arrays fresh from their prefault (timeIntoFreshArrays).
inline void BM_MemsetFresh(benchmark::State& state) {
  timeIntoFreshArrays(state, static_cast<std::int32_t>(state.range(0)),
                      [](std::int32_t* arr, std::int32_t n) {
                        std::memset(arr, 0x5A, static_cast<std::size_t>(spans::elementBytes(n)));
                      });
}

// One of a model's steps alone (steps.h), continuing one sequence from an
// arbitrary state: what fillRandom costs with that generator behind rand(),
// less reading the state and handing it back, and how the widths compare
// in one build.
inline void BM_Step(benchmark::State& state, spans::advanceFunction advance) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const spans::spanArrays arrays = arraysFor(state, n);
  if (arrays.arr == nullptr) return;
  spans::generatorState s{};
  for (int j = 0; j < spans::kStateWords; ++j) {
    s.words[j] = 0x9E3779B9u * static_cast<std::uint32_t>(j + 1);
  }
  s.words[0] = 12345u;  // a one-word state every model holds (Park and Miller's: 1 .. 2^31 - 2)
  for (auto _ : state) {
    advance(s, arrays.arr, n);
    benchmark::DoNotOptimize(arrays.arr);
    benchmark::ClobberMemory();
  }
  reportPerElement(state, n);
  spans::releaseArrays(arrays);
}

// Registers BM_Step/<Model><width> for every step of every model in this
// build, at the sizes `apply` gives.
inline void registerSteps(void (*apply)(benchmark::internal::Benchmark*)) {
  using spans::parkMillerVariant;
  for (const auto& [model, steps] :
       {std::pair<const char*, const spans::stepList*>{"Glibc", &spans::glibcSteps()},
        {"Microsoft", &spans::microsoftSteps()},
        {"ParkMillerDarwin", &spans::parkMillerSteps<parkMillerVariant::darwin>()},
        {"ParkMillerFreeBsd", &spans::parkMillerSteps<parkMillerVariant::freeBsd>()}}) {
    for (int i = 0; i < steps->count; ++i) {
      const std::string name = std::string("BM_Step/") + model + steps->steps[i].name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Step, steps->steps[i].advance)->Apply(apply);
    }
  }
}

// Prints each of gFailures on standard error as "<suite>: FAILED <why>"
// and gives the suite's exit status: 1 where there is any, 0 otherwise.
inline int failuresStatus(const char* suite) {
  for (const std::string& failure : gFailures) {
    std::fprintf(stderr, "%s: FAILED %s\n", suite, failure.c_str());
  }
  return gFailures.empty() ? 0 : 1;
}

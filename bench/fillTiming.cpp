// The input phase as the program runs it, without Google Benchmark (which
// the Windows build under wine has none of): each round allocates and
// prefaults the run's arrays for n elements (allocateArrays, as the
// program does), times one write of the temperature array on the wall
// clock, and releases them, so every write meets pages fresh from the
// prefault. The writes: fillRandom by the path this process's fill's check
// chose, one rand() call per element, and memset of the same bytes (one
// core's store limit); the given ones (all three by default) in turn, the
// given number of rounds (11 by default). Prints the chosen path, one line
// per round and write, then each write's median and range in nanoseconds
// per element. At the run's full size each round needs the run's memory.
//   fill-timing [n [rounds [fill,rand,memset]]]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/arrays.h"
#include "input/fillRandom.h"
#include "input/temperatureRange.h"
#include "memory/elementBytes.h"

namespace {

using namespace spans;

void randLoop(std::int32_t* arr, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) arr[i] = temperatureOf(std::rand());
}

// The arrays were allocated, so their bytes fit a size_t on this host.
void memsetOf(std::int32_t* arr, std::int32_t n) {
  std::memset(arr, 0x5A, static_cast<std::size_t>(elementBytes(n)));
}

using Work = void (*)(std::int32_t*, std::int32_t);

struct namedWork {
  const char* key;   // as the command line names it
  const char* name;  // as the output names it
  Work work;
};

const namedWork kWorks[] = {{"fill", "fillRandom", fillRandom},
                            {"rand", "rand() loop", randLoop},
                            {"memset", "memset", memsetOf}};

// The works a comma-separated list names, in kWorks' order; empty where
// the list names anything else.
std::vector<const namedWork*> worksNamed(const std::string& list) {
  std::vector<const namedWork*> chosen;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    const std::string key = list.substr(from, comma - from);
    const auto found = std::find_if(std::begin(kWorks), std::end(kWorks),
                                    [&key](const namedWork& w) { return key == w.key; });
    if (found == std::end(kWorks)) return {};
    if (std::find(chosen.begin(), chosen.end(), found) == chosen.end()) chosen.push_back(found);
    from = comma + 1;
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

}  // namespace

int main(int argc, char** argv) {
  const std::int32_t n = argc > 1 ? std::atoi(argv[1]) : std::int32_t{1} << 24;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 11;
  const std::vector<const namedWork*> works = worksNamed(argc > 3 ? argv[3] : "fill,rand,memset");
  if (n <= 0 || rounds <= 0 || works.empty()) {
    std::fprintf(stderr, "usage: fill-timing [n [rounds [fill,rand,memset]]]\n");
    return 2;
  }
  std::printf("path %s\n", fillPathName(chosenFillPath()));
  std::srand(1);
  std::vector<std::vector<double>> times(works.size());
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t w = 0; w < works.size(); ++w) {
      const arraysOrRefusal memory = allocateArrays(n, {});
      if (memory.arrays.arr == nullptr) {
        std::fprintf(stderr, "fill-timing: %s\n", memory.refusal.c_str());
        return 1;
      }
      const auto start = std::chrono::steady_clock::now();
      works[w]->work(memory.arrays.arr, n);
      const auto end = std::chrono::steady_clock::now();
      releaseArrays(memory.arrays);
      const double seconds = std::chrono::duration<double>(end - start).count();
      times[w].push_back(seconds * 1e9 / n);
      std::printf("%s, n %d, round %d: %.6fs\n", works[w]->name, static_cast<int>(n), r + 1,
                  seconds);
    }
  }
  for (std::size_t w = 0; w < works.size(); ++w) {
    std::vector<double>& t = times[w];
    std::sort(t.begin(), t.end());
    std::printf("%s, n %d: %.3f ns per element (median of %d; %.3f to %.3f)\n", works[w]->name,
                static_cast<int>(n), t[t.size() / 2], rounds, t.front(), t.back());
  }
  return 0;
}

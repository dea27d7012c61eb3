// One core's store limit at the run's full size, as the program's input
// meets it: a block of the run's array size, allocated and prefaulted as
// the program's arrays are, then one plain memset over it, timed on the
// wall clock, and the block released; the given number of times (3 by
// default), each into a block of its own, so that no memset finds the
// lines of the one before. Prints one line of seconds per memset. Needs
// 8.6 GB at a time.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/benchmark.h"
#include "driver/timing.h"
#include "memory/addressSpace.h"
#include "memory/bigBlock.h"
#include "memory/elementBytes.h"
#include "memory/prefault.h"

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  const std::uint64_t wanted = spans::elementBytes(spans::kElementCount);
  if (!spans::blockAddressable(wanted)) {
    std::fprintf(stderr,
                 "store-limit: cannot allocate %llu bytes, more than a %d-bit address "
                 "space holds\n",
                 static_cast<unsigned long long>(wanted), spans::kAddressBits);
    return 1;
  }
  const auto bytes = static_cast<std::size_t>(wanted);
  for (int r = 0; r < repeats; ++r) {
    void* const block = spans::allocateBlock(bytes);
    if (block == nullptr) {
      std::fprintf(stderr, "store-limit: cannot allocate %zu bytes\n", bytes);
      return 1;
    }
    spans::prefaultBlock(block, bytes, spans::prefaultWorkers());
    const timespec start = spans::wallClockNow();
    std::memset(block, 0x5A + r, bytes);
    const timespec end = spans::wallClockNow();
    spans::releaseBlock(block);
    std::printf("memset of %zu bytes: %.6fs\n", bytes, toDouble(deltaT(start, end)));
  }
  return 0;
}

#include "memory/parallelChunks.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace spans {

void forEachChunk(std::size_t chunks, unsigned workers,
                  const std::function<void(std::size_t)>& work) {
  // Chunks from one counter rather than fixed slices: on a shared machine
  // some cores run slower than others, and a fixed share would make the
  // slowest one the time of all.
  std::atomic<std::size_t> next{0};
  auto take = [&] {
    for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
      work(k);
    }
  };
  const std::size_t helpers =
      std::min<std::size_t>(workers > 1 ? workers - 1 : 0, chunks > 0 ? chunks - 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(take);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the calling thread does the rest
    }
  }
  take();
  for (std::thread& t : threads) t.join();
}

}  // namespace spans

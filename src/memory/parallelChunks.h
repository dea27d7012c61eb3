#pragma once

#include <cstddef>
#include <functional>

namespace spans {

// Calls work(k) once for every k in [0, chunks). With workers > 1,
// workers - 1 threads and the calling thread take the next k from one
// counter in turn until none is left, so a slow core delays only the chunk
// it holds; all are joined before the call returns. Where threads cannot be
// started, the calling thread does what they would have. workers 0 or 1, or
// a single chunk: the calling thread alone, in order. Precondition: work
// may run concurrently for distinct k and throws nothing. Cost: one thread
// start per helper (at most chunks - 1), then the work.
void forEachChunk(std::size_t chunks, unsigned workers,
                  const std::function<void(std::size_t)>& work);

}  // namespace spans

/*
 * Probes by really allocating, so the answer holds only for that moment.
 */
#include "memory/bigBlock.h"

namespace spans {

bool blockAvailable(std::size_t bytes) {
  void* const block = allocateBlock(bytes);
  releaseBlock(block);
  return block != nullptr;
}

}  // namespace spans

#include "memory/bigBlock.h"

bool blockAvailable(std::size_t bytes) {
  void* const block = allocateBlock(bytes);
  releaseBlock(block);
  return block != nullptr;
}

#include "memory/staggeredBlock.h"

#include <cstdint>

#include "memory/bigBlock.h"

namespace spans {

void* allocateStaggeredBlock(std::size_t bytes) {
  if (bytes > SIZE_MAX - kStaggerBytes) {
    return nullptr;
  }
  auto* const block = static_cast<unsigned char*>(allocateBlock(bytes + kStaggerBytes));
  return block == nullptr ? nullptr : block + kStaggerBytes;
}

void releaseStaggeredBlock(void* block) {
  if (block != nullptr) {
    releaseBlock(static_cast<unsigned char*>(block) - kStaggerBytes);
  }
}

}  // namespace spans

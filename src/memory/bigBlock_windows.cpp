#include <windows.h>

#include "memory/bigBlock.h"

namespace spans {

// Large pages on Windows need the SeLockMemoryPrivilege, which an ordinary
// user does not hold: every block is made of ordinary pages.
const bool kHugePageBlocks = false;

void* allocateBlock(std::size_t bytes) {
  // VirtualAlloc refuses a size of 0; a one-byte block is still a whole page.
  // The memory comes zeroed, and its pages are only made resident on first
  // touch, but the commit charge is taken now.
  return VirtualAlloc(nullptr, bytes == 0 ? 1 : bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void releaseBlock(void* block) {
  if (block != nullptr) {
    (void)VirtualFree(block, 0, MEM_RELEASE);
  }
}

}  // namespace spans

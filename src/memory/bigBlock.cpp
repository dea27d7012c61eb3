#include "memory/bigBlock.h"

bool blockAvailable(std::size_t bytes) {
  void* const block = allocateBlock(bytes);
  releaseBlock(block);
  return block != nullptr;
}

std::string allocationFailure(const char* what, std::size_t bytes) {
  return std::string("cannot allocate ") + what + ": " + std::to_string(bytes) + " bytes";
}

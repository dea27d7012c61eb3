#include "stack/stackF.h"

#include <cstdio>
#include <cstdlib>

#include "memory/bigBlock.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"

namespace {

// The stack's allocation failure is its own exit, as overflow and underflow
// are: stackInit has no way to return one.
void* allocateOrExit(std::size_t bytes, const char* what) {
  void* const block = allocateBlock(bytes);
  if (block == nullptr) {
    std::fprintf(stderr, "%s%s\n", kMessagePrefix, allocationFailure(what, bytes).c_str());
    std::exit(kStatusCannotRun);
  }
  return block;
}

}  // namespace

std::size_t stackBlockBytes(std::int32_t n) { return elementBytes(n); }

stackPtr stackInit(std::int32_t n) {
  const auto s = static_cast<stackPtr>(allocateOrExit(sizeof(stack), "the stack record"));
  s->data = static_cast<recPtr>(allocateOrExit(stackBlockBytes(n), "the stack block"));
  s->n = n;
  s->top = -1;
  return s;
}

void stackOverflowExit() {
  std::perror("Overflow\n");
  std::exit(kStatusStackOverflow);
}

void stackUnderflowExit() {
  std::perror("Underflow\n");
  std::exit(kStatusStackUnderflow);
}

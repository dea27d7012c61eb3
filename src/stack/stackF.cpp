#include "stack/stackF.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "memory/addressSpace.h"
#include "memory/bigBlock.h"
#include "memory/elementBytes.h"
#include "messages/allocationFailure.h"
#include "messages/exitStatuses.h"
#include "messages/messagePrefix.h"

namespace spans {
namespace {

// The stack's allocation failure is its own exit, as overflow and underflow
// are: stackInit has no way to return one.
[[noreturn]] void allocationExit(const std::string& line) {
  std::fprintf(stderr, "%s%s\n", kMessagePrefix, line.c_str());
  std::exit(kStatusCannotRun);
}

void* allocateOrExit(std::uint64_t bytes, const char* what) {
  if (!blockAddressable(bytes)) {
    allocationExit(allocationFailure(what, bytes) + ", " + beyondAddressSpace(kAddressBits));
  }
  void* const block = allocateBlock(static_cast<std::size_t>(bytes));
  if (block == nullptr) {
    allocationExit(allocationFailure(what, bytes));
  }
  return block;
}

}  // namespace

std::uint64_t stackBlockBytes(std::int32_t n) { return elementBytes(n); }

void stackOverflowExit() {
  std::perror("Overflow\n");
  std::exit(kStatusStackOverflow);
}

void stackUnderflowExit() {
  std::perror("Underflow\n");
  std::exit(kStatusStackUnderflow);
}

}  // namespace spans

stackPtr stackInit(std::int32_t n) {
  const auto s = static_cast<stackPtr>(spans::allocateOrExit(sizeof(stack), "the stack record"));
  s->data =
      static_cast<recPtr>(spans::allocateOrExit(spans::stackBlockBytes(n), "the stack block"));
  s->n = n;
  s->top = -1;
  return s;
}

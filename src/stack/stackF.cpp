#include "stack/stackF.h"

#include <cstdio>
#include <cstdlib>

#include "memory/bigBlock.h"
#include "memory/elementBytes.h"

stackPtr stackInit(std::int32_t n) {
  const auto s = static_cast<stackPtr>(std::malloc(sizeof(stack)));
  if (s == nullptr) {
    exitAllocationFailure("the stack record", sizeof(stack));
  }
  const std::size_t bytes = elementBytes(n);
  s->data = static_cast<recPtr>(allocateBlock(bytes));
  if (s->data == nullptr) {
    std::free(s);
    exitAllocationFailure("the stack block", bytes);
  }
  s->n = n;
  s->top = -1;
  return s;
}

void stackOverflowExit() {
  std::perror("Overflow\n");
  std::exit(2);
}

void stackUnderflowExit() {
  std::perror("Underflow\n");
  std::exit(3);
}

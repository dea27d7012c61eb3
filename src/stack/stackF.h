#pragma once

#include <cstddef>
#include <cstdint>

// A fixed-capacity stack of 32-bit integers in one heap block. Running out
// of room or popping an empty stack is a programming error the caller cannot
// recover from, so both end the process. The operations are inline: the
// stack-based pass calls push once per element and top from its third
// discard of an element on, and lowers top itself (pop and stackEmpty
// complete the interface).

// The exits' statuses are the program's own, kStatusStackOverflow,
// kStatusStackUnderflow and kStatusCannotRun (messages/exitStatuses.h).

using rec = std::int32_t;
using recPtr = rec*;

struct stack {
  std::int32_t top;  // index of the top element in data; -1 when empty
  recPtr data;       // n elements, owned by the record
  std::int32_t n;    // capacity in elements, fixed at creation
};
using stackPtr = stack*;

namespace spans {

// Bytes of the element block of a stack of capacity n, in 64 bits: what
// stackInit allocates, and what a caller that must know beforehand whether
// it can be had asks for. Precondition: n >= 0. Constant time.
std::uint64_t stackBlockBytes(std::int32_t n);

// Ends the process after passing "Overflow\n" to perror, with
// kStatusStackOverflow.
[[noreturn]] void stackOverflowExit();

// Ends the process after passing "Underflow\n" to perror, with
// kStatusStackUnderflow.
[[noreturn]] void stackUnderflowExit();

}  // namespace spans

// Creates an empty stack (top == -1) of capacity n, its record and its
// block of stackBlockBytes(n) from allocateBlock. Precondition: n >= 0. The
// caller owns the result and releases it with releaseBlock (bigBlock.h),
// the block `data` first and the record second. When the record or the
// block cannot be allocated, prints "temperature-spans: cannot allocate the
// stack record|block: <bytes> bytes" on standard error and ends the process
// with kStatusCannotRun; a block beyond the address space
// (blockAddressable) is not asked for, and the line ends ", more than a
// 32-bit address space holds".
// Cost: two allocations; the block's pages are only backed as the stack
// grows into them (on Windows its whole size is charged to the commit limit
// at once: allocateBlock).
stackPtr stackInit(std::int32_t n);

// Places r on top. On a full stack (top == n - 1) ends the process through
// stackOverflowExit, leaving the stack as it was. Constant time.
inline void push(stackPtr s, rec r) {
  const std::int32_t above = s->top + 1;
  if (above == s->n) {
    spans::stackOverflowExit();
  }
  // The element goes in before top is raised; storing top last also lets the
  // compiler keep the new top in a register instead of reloading it after
  // the element store, which it cannot prove does not alias top.
  s->data[above] = r;
  s->top = above;
}

// Removes and returns the top element. On an empty stack ends the process
// through stackUnderflowExit. Constant time.
inline rec pop(stackPtr s) {
  if (s->top == -1) {
    spans::stackUnderflowExit();
  }
  const rec temp = s->data[s->top];
  --s->top;
  return temp;
}

// 1 when the stack holds no element, 0 otherwise. Constant time.
inline std::int32_t stackEmpty(stackPtr s) { return s->top == -1 ? 1 : 0; }

// The top element, left in place. Precondition: the stack is not empty
// (unchecked). Constant time.
inline rec top(stackPtr s) { return s->data[s->top]; }

#include <limits>

#include "memory/bigBlock.h"
#include "passes/temperature.h"
#include "stack/stackF.h"

namespace {

// The nearest index of an empty stack, and the temperature it stands for:
// nothing is warmer, so no element discards it.
constexpr std::int32_t kNoEntry = -1;
constexpr std::int32_t kNeverColder = std::numeric_limits<std::int32_t>::max();

// a where mask is all ones, b where it is 0: a choice the CPU makes without
// a branch to mispredict.
inline std::int32_t choose(std::int32_t mask, std::int32_t a, std::int32_t b) {
  return b ^ ((a ^ b) & mask);
}

// The loop is shaped by what each element waits on. On random input the top
// entry is discarded about every other element, at random, so a discard
// loop's branch mispredicts about once per element, and the walk down the
// stack after it waits on two dependent loads (an entry, then its
// temperature). So the top entry (always i - 1 once it is pushed) and the
// entry under it are mirrored in registers: after a push the entry under the
// top is the one the discards stopped at, already at hand. The first
// comparison and its discard are then made without a branch and without a
// load, and only an element that discards two or more entries, about one in
// four, takes the loop, starting from the entry two below the top. Every
// comparison is still one of arr[i] with the stack's current top, and every
// discard lowers the record's top. `__restrict` on the record lets the
// compiler keep top, data and n in registers: nothing else here points into
// the record or its block.
void sweep(const std::int32_t* __restrict arr, std::int32_t n, std::int32_t* __restrict result,
           stack* __restrict s) {
  if (n <= 0) {
    return;
  }
  result[0] = 0;
  push(s, 0);
  std::int32_t topValue = arr[0];
  std::int32_t below = kNoEntry;
  std::int32_t belowValue = kNeverColder;
  for (std::int32_t i = 1; i < n; ++i) {
    const std::int32_t x = arr[i];
    // The entry two below the top, where the loop starts; index 0 stands in
    // where there is none (the stack always holds i - 1 here).
    const std::int32_t third = s->data[s->top >= 2 ? s->top - 2 : 0];
    const std::int32_t thirdValue = arr[third];
    const std::int32_t discard = -static_cast<std::int32_t>(topValue < x);
    s->top += discard;
    std::int32_t nearest = choose(discard, below, i - 1);
    topValue = choose(discard, belowValue, topValue);
    if (topValue < x) {
      if (--s->top < 0) {
        nearest = kNoEntry;
        topValue = kNeverColder;
      } else {
        nearest = third;
        topValue = thirdValue;
        while (topValue < x) {
          if (--s->top < 0) {
            nearest = kNoEntry;
            topValue = kNeverColder;
            break;
          }
          nearest = top(s);
          topValue = arr[nearest];
        }
      }
    }
    result[i] = i - nearest - 1;
    below = nearest;
    belowValue = topValue;
    push(s, i);
    topValue = x;
  }
}

}  // namespace

void temperatureOptimized(const std::int32_t* __restrict arr, std::int32_t n,
                          std::int32_t* __restrict result) {
  const stackPtr s = stackInit(spans::stackPassCapacity(n));
  sweep(arr, n, result, s);
  spans::releaseBlock(s->data);
  spans::releaseBlock(s);
}

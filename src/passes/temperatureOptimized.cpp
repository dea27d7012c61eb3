#include "memory/bigBlock.h"
#include "passes/temperature.h"
#include "stack/stackF.h"

void temperatureOptimized(const std::int32_t* __restrict arr, std::int32_t n,
                          std::int32_t* __restrict result) {
  const stackPtr s = stackInit(spans::stackPassCapacity(n));
  for (std::int32_t i = 0; i < n; ++i) {
    // Entries strictly colder than arr[i] can never stop a later walk:
    // arr[i] stops it first. Equal values stay and stop it as the walk does.
    while (s->top >= 0 && arr[top(s)] < arr[i]) {
      --s->top;
    }
    result[i] = s->top < 0 ? i : i - top(s) - 1;
    push(s, i);
  }
  spans::releaseBlock(s->data);
  spans::releaseBlock(s);
}

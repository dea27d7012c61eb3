/*
 * Replays the generator from a seed, stopping at the first value that differs; no values count as
 * a match.
 */
#include "input/musl.h"

namespace spans {

bool muslFollowsSeed(unsigned seed, const int* values, int count) {
  std::uint64_t state = muslSeeded(seed);
  for (int k = 0; k < count; ++k) {
    state = muslNext(state);
    if (values[k] != muslOutput(state)) return false;
  }
  return true;
}

}  // namespace spans

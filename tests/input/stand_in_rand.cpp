#include "stand_in_rand.h"

// No C library header here: its declarations of rand and srand would clash
// with these definitions.

namespace {

const standIn* current = nullptr;
std::uint64_t stored = 1;

}  // namespace

void useStandIn(const standIn& generator) {
  current = &generator;
  generator.seed(stored, 1u);
}

// Before a test picks a generator, rand() gives 0 and srand() does nothing.
extern "C" int rand(void) { return current != nullptr ? current->next(stored) : 0; }

extern "C" void srand(unsigned seed) {
  if (current != nullptr) current->seed(stored, seed);
}

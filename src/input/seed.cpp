/*
 * Restarts the C library's shared rand() sequence, replacing any under way.
 */
#include "input/seed.h"

#include <cstdlib>
#include <ctime>

namespace spans {

void seedFromClock() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

}  // namespace spans

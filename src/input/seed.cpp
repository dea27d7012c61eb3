#include "input/seed.h"

#include <cstdlib>
#include <ctime>

void seedFromClock() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

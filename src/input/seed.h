#pragma once

namespace spans {

// Seeds rand with the calendar time in seconds (srand(time(nullptr))), so
// every run gets fresh input and no run reads anything from outside; two
// runs in the same second get the same input. Cost: two library calls.
void seedFromClock();

}  // namespace spans

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "limits/memoryRoom.h"

namespace spans {

// The run's two arrays of n 32-bit integers: the temperatures and the span
// counts computed from them.
struct spanArrays {
  std::int32_t* arr;
  std::int32_t* result;
  std::int32_t n;
};

// The run's memory, or why it cannot be had: refused exactly when
// arrays.arr is null.
struct arraysOrRefusal {
  spanArrays arrays;    // both pointers null when refused
  std::string refusal;  // when refused, why, in one line
};

// Makes or tries everything the run will need, so that a shortage is found
// before the clock starts: checks that the address space can hold the run
// (addressSpaceHoldsRun), then the memory check against `limits`
// (memoryShortfall with runBytesNeeded(n)), allocates both arrays of elementBytes(n) each, the
// result array staggered against the temperatures (allocateStaggeredBlock:
// as allocateBlock starts both at one offset into a page, result[j] shares
// its low 12 address bits, which the CPU compares first, with arr[j + 512]
// and arr[j - 512], never with a nearer temperature; release them with
// releaseArrays), checks that a block of the stack pass's
// size can be had alongside them now (blockAvailable of
// stackBlockBytes(stackPassCapacity(n)); nothing is held, so a limit reached
// meanwhile can still end the run in stackInit, after two lines), and
// prefaults every page of both arrays with prefaultWorkers() threads
// (prefaultBlock), all joined before it returns. Precondition: n >= 0. On
// failure the arrays are null, nothing is kept (an array already allocated
// is released), and the refusal is one line without the program's prefix:
// addressSpaceRefusal's or memoryRefusal's, decided before anything is
// allocated, or "cannot allocate <what>: <bytes> bytes" for the temperature
// array, the result array or the stack block. Cost: the page faults and
// zeroing of both arrays, shared among the workers.
arraysOrRefusal allocateArrays(std::int32_t n, const std::vector<memoryRoom>& limits);

// Releases both arrays; null ones are fine. The program calls this only
// inside allocateArrays, on a refusal: a run's arrays live until the
// process ends, whose exit returns the memory anyway. Tests and
// benchmarks, which make many, call it.
void releaseArrays(spanArrays arrays);

}  // namespace spans

#pragma once

// Both passes' loops written the straightforward way: the plain build's
// (plainRun.cpp) and the plain copies the code-placement harness times
// beside the program's own passes. Nothing here comes from the program.

#include <cstdint>
#include <cstdlib>

namespace plain {

struct stackRec {
  std::int32_t top;
  std::int32_t* data;
  std::int32_t n;
};

inline void backwardScan(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t counter = 0;
    for (std::int32_t j = i - 1; j >= 0 && arr[j] < arr[i]; --j) ++counter;
    result[i] = counter;
  }
}

inline void stackPass(const std::int32_t* arr, std::int32_t n, std::int32_t* result) {
  auto* s = static_cast<stackRec*>(std::malloc(sizeof(stackRec)));
  if (s == nullptr) std::abort();
  s->n = n;
  s->top = -1;
  s->data = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(n) * 4));
  if (s->data == nullptr) std::abort();
  for (std::int32_t i = 0; i < n; ++i) {
    while (s->top >= 0 && arr[s->data[s->top]] < arr[i]) --s->top;
    result[i] = s->top < 0 ? i : i - s->data[s->top] - 1;
    if (s->top + 1 == s->n) std::abort();
    s->data[++s->top] = i;
  }
  std::free(s->data);
  std::free(s);
}

}  // namespace plain

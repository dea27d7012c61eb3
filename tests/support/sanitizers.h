#pragma once

// Sanitizers that reserve or map address space of their own: tests that cap
// the address space cannot run under them.
#if defined(__SANITIZE_ADDRESS__)
#define SPANS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPANS_UNDER_ASAN 1
#endif
#endif
#ifndef SPANS_UNDER_ASAN
#define SPANS_UNDER_ASAN 0
#endif

#if defined(__SANITIZE_THREAD__)
#define SPANS_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SPANS_UNDER_TSAN 1
#endif
#endif
#ifndef SPANS_UNDER_TSAN
#define SPANS_UNDER_TSAN 0
#endif

// Why a test that caps the address space cannot run in this build, or
// nullptr where the sanitizers allow it (address_space.h asks the system
// too). For GTEST_SKIP.
inline const char* sanitizerBlocksAddressSpaceCap() {
  if (SPANS_UNDER_ASAN) {
    return "AddressSanitizer reserves terabytes of shadow memory, beyond any address-space cap";
  }
  if (SPANS_UNDER_TSAN) {
    return "ThreadSanitizer's own allocator runs out of a capped address space";
  }
  return nullptr;
}

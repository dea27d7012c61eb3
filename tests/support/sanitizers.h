#pragma once

// AddressSanitizer reserves terabytes of address space for its shadow
// memory, so tests that cap the address space cannot run under it.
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

#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

namespace spans {

// What this process's addresses can span, for byte counts kept in 64 bits
// (elementBytes). On a 64-bit host every block the program makes fits; on a
// 32-bit one the full-size arrays do not, and converting their count to
// size_t would wrap to a smaller, wrong block. So a count goes to an
// allocation only after these say it fits.

// The width of an address here: 32 or 64. For the messages that say why a
// block is beyond it.
inline constexpr int kAddressBits = static_cast<int>(sizeof(void*) * CHAR_BIT);

// The largest block one allocation may span: a size_t counts it, and the
// difference of two pointers into it does not overflow (PTRDIFF_MAX, the
// smaller: 2^31 - 1 on a 32-bit host, 2^63 - 1 on a 64-bit one).
inline constexpr std::uint64_t kMaxBlockBytes =
    static_cast<std::uint64_t>(PTRDIFF_MAX) < static_cast<std::uint64_t>(SIZE_MAX)
        ? static_cast<std::uint64_t>(PTRDIFF_MAX)
        : static_cast<std::uint64_t>(SIZE_MAX);

// True when one block of `bytes` can be asked for at all here (bytes <=
// kMaxBlockBytes); whether the system grants it is allocateBlock's answer.
// Constant time.
constexpr bool blockAddressable(std::uint64_t bytes) { return bytes <= kMaxBlockBytes; }

// True when blocks of `bytes` in all can be held at once, which needs at
// least that much address space: bytes <= SIZE_MAX. Constant time.
constexpr bool addressSpaceHolds(std::uint64_t bytes) {
  return bytes <= static_cast<std::uint64_t>(SIZE_MAX);
}

}  // namespace spans

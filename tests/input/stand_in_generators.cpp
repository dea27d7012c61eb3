#include "stand_in_generators.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace spans;

// The Microsoft C runtime: holdrand = holdrand * 214013 + 2531011, and the
// value is bits 16 to 30; srand sets holdrand.
template <std::uint32_t multiplier, std::uint32_t increment, int shift>
int microsoftLike(std::uint32_t& s) {
  s = s * multiplier + increment;
  return static_cast<int>((s >> shift) & 0x7FFFu);
}

void setState(std::uint32_t& s, unsigned seed) { s = seed; }

// Darwin's do_rand: Schrage's method for 16807 x mod (2^31 - 1), with a
// state of 0 first taken as 123459876.
template <std::int64_t multiplier, std::uint32_t zeroState>
int darwinLike(std::uint32_t& s) {
  constexpr std::int64_t m = 2147483647;
  constexpr std::int64_t q = m / multiplier;
  constexpr std::int64_t r = m % multiplier;
  if (s == 0) s = zeroState;
  const std::int64_t hi = s / q;
  const std::int64_t lo = s % q;
  std::int64_t x = multiplier * lo - r * hi;
  if (x < 0) x += m;
  s = static_cast<std::uint32_t>(x);
  return static_cast<int>(x % (std::int64_t{2147483647} + 1));
}

// FreeBSD 12's do_rand: x = state mod (2^31 - 2) + 1, the same step, and
// x - 1 stored and returned.
template <std::int64_t multiplier>
int freeBsdLike(std::uint32_t& s) {
  constexpr std::int64_t m = 2147483647;
  constexpr std::int64_t q = m / multiplier;
  constexpr std::int64_t r = m % multiplier;
  std::int64_t x = s % 0x7FFFFFFE + 1;
  const std::int64_t hi = x / q;
  const std::int64_t lo = x % q;
  x = multiplier * lo - r * hi;
  if (x < 0) x += m;
  --x;
  s = static_cast<std::uint32_t>(x);
  return static_cast<int>(x);
}

#if defined(__GLIBC__)
// glibc's rand() is random(), and srand() srandom(): the same generator on
// the same state, which setstate reaches.
int glibcOwn(std::uint32_t&) { return static_cast<int>(random()); }
void glibcSeed(std::uint32_t&, unsigned seed) { srandom(seed); }
// The same state, the sum shifted one bit further.
int glibcOtherShift(std::uint32_t&) { return static_cast<int>(random() >> 1); }
#endif

const standInCase kCases[] = {
#if defined(__GLIBC__)
    {"Glibc", {"Glibc", glibcSeed, glibcOwn}, fillPath::glibc},
#endif
    {"Microsoft",
     {"Microsoft", setState, microsoftLike<214013u, 2531011u, 16>},
     fillPath::microsoft},
    {"ParkMillerDarwin",
     {"ParkMillerDarwin", setState, darwinLike<16807, 123459876u>},
     fillPath::parkMillerDarwin},
    {"ParkMillerFreeBsd",
     {"ParkMillerFreeBsd", setState, freeBsdLike<16807>},
     fillPath::parkMillerFreeBsd},
#if defined(__GLIBC__)
    {"GlibcOtherShift", {"GlibcOtherShift", glibcSeed, glibcOtherShift}, fillPath::perCall},
#endif
    // Borland's multiplier, and the Microsoft increment one off.
    {"MicrosoftOtherMultiplier",
     {"MicrosoftOtherMultiplier", setState, microsoftLike<22695477u, 2531011u, 16>},
     fillPath::perCall},
    {"MicrosoftOtherIncrement",
     {"MicrosoftOtherIncrement", setState, microsoftLike<214013u, 2531013u, 16>},
     fillPath::perCall},
    {"MicrosoftOtherShift",
     {"MicrosoftOtherShift", setState, microsoftLike<214013u, 2531011u, 15>},
     fillPath::perCall},
    // The minimal standard's later multiplier, 48271.
    {"ParkMillerDarwinOtherMultiplier",
     {"ParkMillerDarwinOtherMultiplier", setState, darwinLike<48271, 123459876u>},
     fillPath::perCall},
    {"ParkMillerDarwinOtherZeroRule",
     {"ParkMillerDarwinOtherZeroRule", setState, darwinLike<16807, 1u>},
     fillPath::perCall},
    {"ParkMillerFreeBsdOtherMultiplier",
     {"ParkMillerFreeBsdOtherMultiplier", setState, freeBsdLike<48271>},
     fillPath::perCall},
};

}  // namespace

const standInCase* standInCases() { return kCases; }

int standInCaseCount() { return static_cast<int>(sizeof kCases / sizeof kCases[0]); }

#include "stand_in_generators.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace spans;

// The Microsoft C runtime: holdrand = holdrand * 214013 + 2531011, and the
// value is bits 16 to 30; srand sets holdrand.
template <std::uint32_t multiplier, std::uint32_t increment, int shift>
int microsoftLike(std::uint64_t& s) {
  const std::uint32_t next = static_cast<std::uint32_t>(s) * multiplier + increment;
  s = next;
  return static_cast<int>((next >> shift) & 0x7FFFu);
}

void storeSeed(std::uint64_t& s, unsigned seed) { s = seed; }

// Darwin's do_rand: Schrage's method for 16807 x mod (2^31 - 1), with a
// stored 0 first taken as 123459876.
template <std::int64_t multiplier, std::uint32_t zeroStandIn>
int darwinLike(std::uint64_t& s) {
  constexpr std::int64_t m = 2147483647;
  constexpr std::int64_t q = m / multiplier;
  constexpr std::int64_t r = m % multiplier;
  if (s == 0) s = zeroStandIn;
  const std::int64_t word = static_cast<std::int64_t>(s);
  const std::int64_t hi = word / q;
  const std::int64_t lo = word % q;
  std::int64_t x = multiplier * lo - r * hi;
  if (x < 0) x += m;
  s = static_cast<std::uint64_t>(x);
  return static_cast<int>(x % (std::int64_t{2147483647} + 1));
}

// FreeBSD 12's do_rand: x = stored word mod (2^31 - 2) + 1, the same
// multiplication, and x - 1 stored and returned.
template <std::int64_t multiplier>
int freeBsdLike(std::uint64_t& s) {
  constexpr std::int64_t m = 2147483647;
  constexpr std::int64_t q = m / multiplier;
  constexpr std::int64_t r = m % multiplier;
  std::int64_t x = static_cast<std::int64_t>(s % 0x7FFFFFFE) + 1;
  const std::int64_t hi = x / q;
  const std::int64_t lo = x % q;
  x = multiplier * lo - r * hi;
  if (x < 0) x += m;
  --x;
  s = static_cast<std::uint64_t>(x);
  return static_cast<int>(x);
}

// musl's: srand(seed) stores seed - 1 in 32-bit unsigned arithmetic,
// widened to its 64-bit word; each call multiplies by 6364136223846793005, adds
// 1, and returns the top 31 bits. The fill has no model of it, so it and
// its neighbours are unknown generators to the fill, filled by calls.
template <std::uint64_t multiplier, int shift>
int muslLike(std::uint64_t& s) {
  s = s * multiplier + 1u;
  return static_cast<int>((s >> shift) & 0x7FFFFFFFu);
}
template <unsigned less>
void muslSeed(std::uint64_t& s, unsigned seed) {
  s = static_cast<std::uint32_t>(seed - less);
}

// No C library's: Marsaglia's xorshift on 32 bits, srand's 0 taken as 1.
int xorshift(std::uint64_t& s) {
  std::uint32_t x = static_cast<std::uint32_t>(s);
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  s = x;
  return static_cast<int>(x >> 1);
}
void xorshiftSeed(std::uint64_t& s, unsigned seed) { s = seed == 0 ? 1u : seed; }

#if defined(__GLIBC__)
// glibc's rand() is random(), and srand() srandom(): the same generator on
// the same buffer, which setstate reaches.
int glibcOwn(std::uint64_t&) { return static_cast<int>(random()); }
void glibcSeed(std::uint64_t&, unsigned seed) { srandom(seed); }
// The same buffer, the sum shifted one bit further.
int glibcOtherShift(std::uint64_t&) { return static_cast<int>(random() >> 1); }
#endif

const standInCase kCases[] = {
#if defined(__GLIBC__)
    {"Glibc", {"Glibc", glibcSeed, glibcOwn}, fillPath::glibc, true},
#endif
    {"Microsoft",
     {"Microsoft", storeSeed, microsoftLike<214013u, 2531011u, 16>},
     fillPath::microsoft,
     true},
    {"ParkMillerDarwin",
     {"ParkMillerDarwin", storeSeed, darwinLike<16807, 123459876u>},
     fillPath::parkMillerDarwin,
     true},
    {"ParkMillerFreeBsd",
     {"ParkMillerFreeBsd", storeSeed, freeBsdLike<16807>},
     fillPath::parkMillerFreeBsd,
     true},
    {"Musl", {"Musl", muslSeed<1u>, muslLike<6364136223846793005u, 33>}, fillPath::perCall, true},
#if defined(__GLIBC__)
    {"GlibcOtherShift", {"GlibcOtherShift", glibcSeed, glibcOtherShift}, fillPath::perCall, false},
#endif
    // Borland's multiplier, and the Microsoft increment one off.
    {"MicrosoftOtherMultiplier",
     {"MicrosoftOtherMultiplier", storeSeed, microsoftLike<22695477u, 2531011u, 16>},
     fillPath::perCall,
     false},
    {"MicrosoftOtherIncrement",
     {"MicrosoftOtherIncrement", storeSeed, microsoftLike<214013u, 2531013u, 16>},
     fillPath::perCall,
     false},
    {"MicrosoftOtherShift",
     {"MicrosoftOtherShift", storeSeed, microsoftLike<214013u, 2531011u, 15>},
     fillPath::perCall,
     false},
    // The minimal standard's later multiplier, 48271.
    {"ParkMillerDarwinOtherMultiplier",
     {"ParkMillerDarwinOtherMultiplier", storeSeed, darwinLike<48271, 123459876u>},
     fillPath::perCall,
     false},
    {"ParkMillerDarwinOtherZeroRule",
     {"ParkMillerDarwinOtherZeroRule", storeSeed, darwinLike<16807, 1u>},
     fillPath::perCall,
     false},
    {"ParkMillerFreeBsdOtherMultiplier",
     {"ParkMillerFreeBsdOtherMultiplier", storeSeed, freeBsdLike<48271>},
     fillPath::perCall,
     false},
    // srand's stored word not one less, a neighbour of the multiplier, and
    // one bit less of the word.
    {"MuslOtherSeed",
     {"MuslOtherSeed", muslSeed<0u>, muslLike<6364136223846793005u, 33>},
     fillPath::perCall,
     false},
    {"MuslOtherMultiplier",
     {"MuslOtherMultiplier", muslSeed<1u>, muslLike<6364136223846793007u, 33>},
     fillPath::perCall,
     false},
    {"MuslOtherShift",
     {"MuslOtherShift", muslSeed<1u>, muslLike<6364136223846793005u, 32>},
     fillPath::perCall,
     false},
    {"Unknown", {"Unknown", xorshiftSeed, xorshift}, fillPath::perCall, false},
};

}  // namespace

const standInCase* standInCases() { return kCases; }

int standInCaseCount() { return static_cast<int>(sizeof kCases / sizeof kCases[0]); }

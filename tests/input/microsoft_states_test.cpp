// microsoftStates, the search by which the first fill tells the Microsoft
// runtime's generator from its values and finds its state, against the
// generator written out by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "input/microsoft.h"
#include "microsoft_reference.h"

namespace {

using namespace spans;

// What a state `first` and the states after it give, by the reference.
std::vector<int> outputsFrom(std::uint32_t first, int count) {
  std::vector<int> out;
  std::uint32_t s = first;
  for (int k = 0; k < count; ++k, s = microsoftByHand(s)) out.push_back(microsoftValue(s));
  return out;
}

TEST(MicrosoftStates, ThreeValuesNearlyAlwaysFixTheStateAndMoreAlways) {
  std::mt19937 generator(17);
  int fixedByThree = 0;
  for (int k = 0; k < 200; ++k) {
    const std::uint32_t first = static_cast<std::uint32_t>(generator());
    std::uint32_t found[4] = {};
    const std::vector<int> six = outputsFrom(first, 6);
    const int byThree = microsoftStates(six.data(), 3, found, 4);
    ASSERT_GE(byThree, 1);
    fixedByThree += byThree == 1;
    ASSERT_EQ(microsoftStates(six.data(), 6, found, 4), 1);
    EXPECT_EQ(found[0], first & 0x7FFFFFFFu) << "bit 31 is never known, and left clear";
  }
  EXPECT_GE(fixedByThree, 195);
}

TEST(MicrosoftStates, FindsNoneWhereNoSuchGeneratorGivesTheValues) {
  std::uint32_t found[4] = {};
  const std::vector<int> values = outputsFrom(0x12345678u, 4);
  // Another increment's values, and a value above 15 bits.
  std::vector<int> other;
  std::uint32_t s = 0x12345678u;
  for (int k = 0; k < 4; ++k, s = s * 214013u + 2531013u) other.push_back(microsoftValue(s));
  EXPECT_EQ(microsoftStates(other.data(), 4, found, 4), 0);
  const int tooWide[] = {40000, values[1], values[2]};
  EXPECT_EQ(microsoftStates(tooWide, 3, found, 4), 0);
  const int negative[] = {-1, values[1], values[2]};
  EXPECT_EQ(microsoftStates(negative, 3, found, 4), 0);
}

}  // namespace

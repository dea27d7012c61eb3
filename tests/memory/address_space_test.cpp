#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "case_name.h"
#include "memory/addressSpace.h"
#include "memory/elementBytes.h"

namespace {

// The edges of what one block and all of them may span, on this host's
// widths; the run's arrays fit exactly where addresses are 64-bit.
struct AddressableCase {
  const char* name;
  std::uint64_t bytes;
  bool oneBlock;  // blockAddressable
  bool inAll;     // addressSpaceHolds
};

const AddressableCase kAddressableCases[] = {
    {"Nothing", 0, true, true},
    {"PtrdiffMax", static_cast<std::uint64_t>(PTRDIFF_MAX), true, true},
    {"PastPtrdiffMax", static_cast<std::uint64_t>(PTRDIFF_MAX) + 1, false, true},
    {"SizeMax", static_cast<std::uint64_t>(SIZE_MAX), false, true},
    {"TheRunsArray", spans::elementBytes(std::numeric_limits<std::int32_t>::max()),
     sizeof(void*) >= 8, sizeof(std::size_t) >= 8},
    {"Largest", UINT64_MAX, false, sizeof(std::size_t) >= 8},
};

class AddressSpace : public testing::TestWithParam<AddressableCase> {};

TEST_P(AddressSpace, SaysWhatTheAddressesCanSpan) {
  const AddressableCase& c = GetParam();
  EXPECT_EQ(spans::blockAddressable(c.bytes), c.oneBlock);
  EXPECT_EQ(spans::addressSpaceHolds(c.bytes), c.inAll);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressSpace, testing::ValuesIn(kAddressableCases), byCaseName());

}  // namespace

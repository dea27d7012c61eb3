/*
 * Runs two mountinfo parsers, one for whole lines and one for the heads of lines cut short, over
 * tables of sample lines. Each result is flattened to one string and compared with the string in
 * its row, so a single comparison covers the ids, the paths and whether the line was refused. Both
 * tables share the row type, the printer and the flattening; each has its own fixture class, which
 * ties it to its parser.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"
#include "limits/mountInfo.h"

namespace {

using namespace spans;

// One mountinfo line and its fields as "mount id|parent id|root|mount
// point|type|source|super options", or nullptr where it is not what the
// kernel writes.
struct MountInfoCase {
  const char* name;
  const char* line;
  const char* fields;
};

// An empty source is accepted, while an empty type, options or super options field refuses the
// line. In EscapesKept the parser sees the four characters \040 and must hand them back undecoded.
// Ids reach 18446744073709551615, which is 2^64 - 1; one more is refused, not wrapped to 0.
const MountInfoCase kMountInfoCases[] = {
    {"Typical", "30 22 0:26 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate",
     "30|22|/|/sys/fs/cgroup|cgroup2|cgroup2|rw,nsdelegate"},
    {"NoOptionalFields", "36 32 0:33 /a /b rw - cgroup cgroup rw,memory",
     "36|32|/a|/b|cgroup|cgroup|rw,memory"},
    {"TwoOptionalFields", "36 32 0:33 / /b rw shared:5 master:1 - cgroup x rw",
     "36|32|/|/b|cgroup|x|rw"},
    {"EmptySource", "30 1 0:26 / /x rw - cgroup2  rw", "30|1|/|/x|cgroup2||rw"},
    {"EscapesKept", "30 1 0:26 / /a\\040b rw - cgroup2 none rw", "30|1|/|/a\\040b|cgroup2|none|rw"},
    {"NoDash", "30 1 0:26 / /x rw cgroup2 none rw", nullptr},
    {"DashAmongTheFirstSix", "30 1 0:26 / - rw cgroup2 none rw", nullptr},
    {"TwoFieldsAfterTheDash", "30 1 0:26 / /x rw - cgroup2 rw", nullptr},
    {"FourFieldsAfterTheDash", "30 1 0:26 / /x rw - cgroup2 none rw extra", nullptr},
    {"TrailingSpace", "30 1 0:26 / /x rw - cgroup2 none rw ", nullptr},
    {"EmptyType", "30 1 0:26 / /x rw -  none rw", nullptr},
    {"EmptySuperOptions", "30 1 0:26 / /x rw - cgroup2 none ", nullptr},
    {"DoubleSpaceBeforeTheDash", "30 1 0:26 / /x rw  - cgroup2 none rw", nullptr},
    {"EmptyOptions", "30 1 0:26 / /x  rw - cgroup2 none rw", nullptr},
    {"TabForASpace", "30 1 0:26 / /x\trw - cgroup2 none rw", nullptr},
    {"Empty", "", nullptr},
    {"IdsAsTheKernelWritesThem", "0 18446744073709551615 0:26 / /x rw - cgroup2 none rw",
     "0|18446744073709551615|/|/x|cgroup2|none|rw"},
    {"MountIdNotADecimal", "3x 1 0:26 / /x rw - cgroup2 none rw", nullptr},
    {"ParentIdWithASign", "30 +1 0:26 / /x rw - cgroup2 none rw", nullptr},
    {"ParentIdWithALeadingZero", "30 01 0:26 / /x rw - cgroup2 none rw", nullptr},
    {"MountIdTooLarge", "18446744073709551616 1 0:26 / /x rw - cgroup2 none rw", nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MountInfoCase; without it a failing row would be shown as raw bytes.
void PrintTo(const MountInfoCase& c, std::ostream* os) { *os << c.name; }

// A refused line gives "none", which no parsed line can equal, since those hold six bars. An empty
// field leaves two bars together, as in "30|1|/|/x|cgroup2||rw".
std::string fieldsOf(const std::optional<mountInfoLine>& m) {
  if (!m) return "none";
  return std::to_string(m->mountId) + "|" + std::to_string(m->parentId) + "|" +
         std::string(m->root) + "|" + std::string(m->mountPoint) + "|" +
         std::string(m->fileSystemType) + "|" + std::string(m->source) + "|" +
         std::string(m->superOptions);
}

class MountInfo : public testing::TestWithParam<MountInfoCase> {};

TEST_P(MountInfo, SplitsOnSingleSpacesAsTheKernelWrites) {
  const MountInfoCase& c = GetParam();
  // The null check comes first because comparing a std::string with a null char pointer is
  // undefined.
  EXPECT_EQ(fieldsOf(parseMountInfoLine(c.line)), c.fields != nullptr ? c.fields : "none");
}

INSTANTIATE_TEST_SUITE_P(Cases, MountInfo, testing::ValuesIn(kMountInfoCases), byCaseName());

// The head of a line cut short, its fields as above (the last three never
// read), or nullptr where the head is not what the kernel writes first.
const MountInfoCase kMountInfoHeadCases[] = {
    {"CutInTheSuperOptions", "40 21 0:50 / /mnt/big rw - overlay overlay rw,lowerdir=/l:/l",
     "40|21|/|/mnt/big|||"},
    {"CutAfterTheMountPoint", "40 21 0:50 /r /mnt/big ", "40|21|/r|/mnt/big|||"},
    {"CutInTheMountPoint", "40 21 0:50 / /mnt/big", nullptr},
    {"CutInTheRoot", "40 21 0:50 /r", nullptr},
    {"EscapesKept", "40 21 0:50 / /a\\040b rw", "40|21|/|/a\\040b|||"},
    {"IdsAsTheKernelWritesThem", "0 18446744073709551615 0:26 / /x rw",
     "0|18446744073709551615|/|/x|||"},
    {"EmptyMajorMinor", "40 21  / /x rw", nullptr},
    {"EmptyMountPoint", "40 21 0:50 /  rw", nullptr},
    {"LeadingSpace", " 40 21 0:50 / /x rw", nullptr},
    {"TabForASpace", "40 21 0:50 /\t/x rw", nullptr},
    {"MountIdNotADecimal", "4x 21 0:50 / /x rw", nullptr},
    {"ParentIdWithALeadingZero", "40 021 0:50 / /x rw", nullptr},
    {"MountIdTooLarge", "18446744073709551616 1 0:26 / /x rw", nullptr},
    {"Empty", "", nullptr},
};

// A type apart from MountInfo, since a suite runs all its tests on every row instantiated for it:
// sharing one would send heads to the whole-line parser.
class MountInfoHead : public testing::TestWithParam<MountInfoCase> {};

TEST_P(MountInfoHead, TakesTheFieldsBeforeTheOptions) {
  const MountInfoCase& c = GetParam();
  // The mount point counts only once the space after it is seen: "/mnt/big " is taken, "/mnt/big"
  // at the end of the text is refused, as it may be cut.
  EXPECT_EQ(fieldsOf(parseMountInfoHead(c.line)), c.fields != nullptr ? c.fields : "none");
}

INSTANTIATE_TEST_SUITE_P(Cases, MountInfoHead, testing::ValuesIn(kMountInfoHeadCases),
                         byCaseName());

}  // namespace

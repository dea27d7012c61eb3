#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "limits/mountWalk.h"

namespace {

using namespace spans;
using components = std::vector<std::string>;

// The mounts are numbered in the order added, a repeated id taking none.
TEST(MountWalk, ARepeatedIdIsNotAdded) {
  mountWalk walk;
  EXPECT_TRUE(walk.add(10, 1, {}));
  EXPECT_TRUE(walk.add(20, 10, {"a"}));
  EXPECT_FALSE(walk.add(20, 10, {"b"}));
  EXPECT_TRUE(walk.add(30, 10, {"b"}));
  EXPECT_TRUE(walk.showsItsFiles(0));
  EXPECT_TRUE(walk.showsItsFiles(1));
  EXPECT_TRUE(walk.showsItsFiles(2));
}

// Of a stack at one point only the top shows its files, but at "/", where
// the base mount shows its own under whatever is stacked on it.
TEST(MountWalk, OfAStackOnlyTheTopShowsButOnTheBase) {
  mountWalk walk;
  walk.add(10, 1, {});
  walk.add(11, 10, {});
  walk.add(20, 10, {"sys", "fs", "cgroup"});
  walk.add(21, 20, {"sys", "fs", "cgroup"});
  walk.add(22, 21, {"sys", "fs", "cgroup"});
  const std::vector<bool> shown{walk.showsItsFiles(0), walk.showsItsFiles(1), walk.showsItsFiles(2),
                                walk.showsItsFiles(3), walk.showsItsFiles(4)};
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true}));
}

// Beside the base mount, at "/" of unlisted parent 1, a mount of another
// unlisted parent is stray: neither it nor what hangs from it shows, and
// no walk crosses into it.
TEST(MountWalk, AStrayMountAndWhatHangsFromItShowNothingAndHideNothing) {
  mountWalk walk;
  walk.add(95, 7, {"sys"});         // 0, stray, listed first
  walk.add(21, 1, {});              // 1, the base mount
  walk.add(96, 95, {"sys", "fs"});  // 2, on the stray
  walk.add(30, 21, {"sys"});        // 3, on the base mount
  walk.add(97, 8, {});              // 4, stray at "/"
  const std::vector<bool> shown{walk.showsItsFiles(0), walk.showsItsFiles(1), walk.showsItsFiles(2),
                                walk.showsItsFiles(3), walk.showsItsFiles(4)};
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));
  std::vector<std::size_t> asked;
  EXPECT_EQ(walk.levelsEntered(1, {"sys", "fs"},
                               [&asked](std::size_t, std::size_t mount) {
                                 asked.push_back(mount);
                                 return true;
                               }),
            2u);
  EXPECT_EQ(asked, std::vector<std::size_t>{3});
}

// Walking down from a mount: goesOn is asked at each level where a mount
// hangs from the mount the walk is in, with the top of the stack there;
// a mount of another parent on the path is not asked about.
TEST(MountWalk, AsksAtEachLevelAboutTheTopOfTheStackThere) {
  mountWalk walk;
  walk.add(10, 1, {"c"});                  // 0
  walk.add(11, 10, {"c", "a"});            // 1, hangs from 0 at level 0
  walk.add(12, 11, {"c", "a"});            // 2, stacked on 1
  walk.add(13, 1, {"c", "a", "b"});        // 3, another parent's
  walk.add(14, 12, {"c", "a", "b", "d"});  // 4, hangs from 2 at level 2
  std::vector<std::pair<std::size_t, std::size_t>> asked;
  const auto record = [&asked](bool answer) {
    return [&asked, answer](std::size_t level, std::size_t mount) {
      asked.emplace_back(level, mount);
      return answer;
    };
  };
  const components path{"a", "b", "d", "e"};
  EXPECT_EQ(walk.levelsEntered(0, path, record(true)), path.size());
  EXPECT_EQ(asked, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {2, 4}}));
  asked.clear();
  EXPECT_EQ(walk.levelsEntered(0, path, record(false)), 0u);
  EXPECT_EQ(asked, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}}));
  // Below the points listed nothing hangs.
  asked.clear();
  EXPECT_EQ(walk.levelsEntered(0, {"x", "a"}, record(false)), 2u);
  EXPECT_TRUE(asked.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "limits/cgroupViews.h"
#include "reader_fixtures.h"

namespace {

using namespace spans;

using MemoryCgroupViews = Fixtures;

TEST_F(MemoryCgroupViews, FollowsV2FromTheProcessUpToTheMount) {
  const std::string cgroup = write("cgroup", "0::/user.slice/session-3.scope\n");
  const std::string mounts =
      write("mountinfo",
            "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
            "23 1 0:22 / /sys rw,nosuid - sysfs sysfs rw\n"
            "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:9 - cgroup2 cgroup2 rw,nsdelegate\n");
  EXPECT_EQ(descended(memoryCgroupViews(cgroup, mounts)),
            "v2 /sys/fs/cgroup/user.slice/session-3.scope\n"
            "v2 /sys/fs/cgroup/user.slice\n"
            "v2 /sys/fs/cgroup\n");
}

TEST_F(MemoryCgroupViews, FindsV1MemoryControllerAmongOthers) {
  const std::string cgroup = write("cgroup",
                                   "5:devices:/\n"
                                   "4:cpu,memory:/jobs/42\n"
                                   "0::/\n");
  const std::string mounts =
      write("mountinfo",
            "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
            "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,cpu,memory\n"
            "37 32 0:34 / /sys/fs/cgroup/devices rw,relatime - cgroup cgroup rw,devices\n");
  EXPECT_EQ(descended(memoryCgroupViews(cgroup, mounts)),
            "v1 /sys/fs/cgroup/memory/jobs/42\n"
            "v1 /sys/fs/cgroup/memory/jobs\n"
            "v1 /sys/fs/cgroup/memory\n");
}

TEST_F(MemoryCgroupViews, AMountRootedInsideTheHierarchyIsCutOff) {
  // In a container the mount shows only the container's own subtree.
  const std::string cgroup = write("cgroup", "0::/pods/p1/c7\n");
  const std::string mounts =
      write("mountinfo", "40 30 0:26 /pods/p1 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n");
  EXPECT_EQ(descended(memoryCgroupViews(cgroup, mounts)),
            "v2 /sys/fs/cgroup/c7\n"
            "v2 /sys/fs/cgroup\n");
}

TEST_F(MemoryCgroupViews, NothingWithoutFilesOrMemoryController) {
  EXPECT_TRUE(memoryCgroupViews(scratchPath + "/absent", scratchPath + "/absent").empty());
  const std::string cgroup = write("cgroup", "3:cpuset:/a\ngarbage\n");
  const std::string mounts =
      write("mountinfo", "35 32 0:32 / /sys/fs/cgroup/cpuset rw - cgroup cgroup rw,cpuset\nx\n");
  EXPECT_TRUE(memoryCgroupViews(cgroup, mounts).empty());
}

// Which mount each version is read through, as the kernel's walk finds
// what a path shows: mounts hang from their parents by id, whatever the
// lines' order; of those the walk ends in (the top of a stack, or the
// base mount), the shortest root, the last listed among equals; the walk
// down the cgroup path goes on into a mount of the version rooted at the
// cgroup path so far and stops above a level where any other hangs from
// the mount it is in. Each case a cgroup file, mount lines
// and the views, "v<version> <mount point> <path below the mount's root>"
// each, and "hidden below <level>" where the walk stops short.
struct ViewCase {
  const char* name;
  std::string cgroup;
  std::string mountinfo;
  std::string views;
};

std::string viewsText(const std::vector<cgroupView>& views) {
  const auto joined = [](const std::vector<std::string>& components, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += "/" + components[i];
    return path.empty() ? "/" : path;
  };
  std::string text;
  for (const cgroupView& v : views) {
    text += "v" + std::to_string(v.version) + " " + joined(v.mountPoint, v.mountPoint.size()) +
            " " + joined(v.pathBelowRoot, v.pathBelowRoot.size());
    if (v.levelsShown != v.pathBelowRoot.size())
      text += " hidden below " + joined(v.pathBelowRoot, v.levelsShown);
    text += "\n";
  }
  return text;
}

std::string mountLine(int id, int parent, const std::string& root, const std::string& point,
                      const std::string& type = "cgroup2", const std::string& options = "rw") {
  return std::to_string(id) + " " + std::to_string(parent) + " 0:26 " + root + " " + point +
         " rw - " + type + " " + type + " " + options + "\n";
}

// A base mount with sysfs on it and the cgroup2 hierarchy on that.
const std::string kSystemMounts = mountLine(21, 1, "/", "/", "ext4") +
                                  mountLine(22, 21, "/", "/sys", "sysfs") +
                                  mountLine(30, 22, "/", "/sys/fs/cgroup");

const ViewCase kViewCases[] = {
    {"StackedMountsShowTheLastOne", "0::" + kDeep + "\n", v2MountLines(300, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup " + kDeep + "\n"},
    {"AMountStackedOnItHidesIt", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 30, "/", "/c", "tmpfs"), ""},
    {"AMountStackedOnItListedFirstHidesIt", "0::/s\n",
     mountLine(31, 30, "/", "/c", "tmpfs") + mountLine(30, 1, "/", "/c"), ""},
    {"ALaterMountOfAnotherParentAtItsPointHidesNothing", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(20, 1, "/", "/d", "tmpfs") +
         mountLine(31, 20, "/", "/c", "tmpfs"),
     "v2 /c /s\n"},
    {"TwoOnOnePointOfOneParentTheLastListed", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 1, "/", "/c", "tmpfs"), ""},
    {"AMountStackedOnItsParentHidesIt", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/sys/fs/cgroup") +
         mountLine(40, 20, "/", "/sys", "sysfs"),
     ""},
    {"AMountOfItsParentAtAPointAboveHidesIt", "0::/s\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") + mountLine(40, 1, "/", "/sys", "sysfs"), ""},
    {"ListedFirstAMountOfItsParentAtAPointAboveHidesIt", "0::/s\n",
     mountLine(40, 1, "/", "/sys", "sysfs") + mountLine(30, 1, "/", "/sys/fs/cgroup"), ""},
    {"AMountItHangsFromShowsIt", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AMountOfAHiddenParentIsHidden", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/sys/fs/cgroup") +
         mountLine(21, 1, "/", "/sys", "sysfs"),
     ""},
    {"AMountStackedOnTheBaseHidesNothingBelowIt", "0::/s\n",
     mountLine(10, 1, "/", "/", "ext4") + mountLine(30, 10, "/", "/sys/fs/cgroup") +
         mountLine(11, 10, "/", "/", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"WhatHangsFromAMountOnTheBaseIsReachedNowhere", "0::/s\n",
     mountLine(10, 1, "/", "/", "ext4") + mountLine(11, 10, "/", "/", "tmpfs") +
         mountLine(30, 11, "/", "/sys/fs/cgroup"),
     ""},
    // A chroot into a directory that is no mount, then a mount on it: the
    // base is a directory of the mount outside the list, as a mount hung
    // from it at another point than "/" shows, and the mount on the base is
    // never entered.
    {"ABaseInTheMountOutsideLeavesAMountStackedOnItUnentered", "0::/s\n",
     "74 72 0:42 / /sys/fs/cgroup rw - cgroup2 none rw\n"
     "75 72 0:46 / / rw - tmpfs S rw\n",
     "v2 /sys/fs/cgroup /s\n"},
    {"WhatHangsFromAMountOnABaseOutsideIsReachedNowhere", "0::/s\n",
     mountLine(75, 72, "/", "/", "tmpfs") + mountLine(76, 75, "/", "/sys/fs/cgroup") +
         mountLine(74, 72, "/", "/x", "tmpfs"),
     ""},
    // The base mount shows its own files at "/", whatever is stacked on it.
    {"TheBaseMountShowsItsFilesUnderAMountStackedOnIt", "0::/s\n",
     "73 72 0:42 / / rw - cgroup2 none rw\n"
     "74 73 0:45 / / rw - tmpfs S rw\n",
     "v2 / /s\n"},
    // A listing read while mounts change can hold a stray line, whose
    // parent went meanwhile: beside a base mount at "/" of an unlisted
    // parent, a line of another unlisted parent is reached nowhere, nor is
    // what hangs from it, and it hides nothing, wherever it is listed.
    {"AStrayLineAwayFromTheBaseHidesNothing", "0::/s\n",
     kSystemMounts + mountLine(95, 7, "/", "/mnt/x", "tmpfs"), "v2 /sys/fs/cgroup /s\n"},
    {"AStrayLineListedFirstHidesNothing", "0::/s\n",
     mountLine(95, 7, "/", "/mnt/x", "tmpfs") + kSystemMounts, "v2 /sys/fs/cgroup /s\n"},
    {"AStrayLineOnTheCgroupMountPointHidesNothing", "0::/s\n",
     kSystemMounts + mountLine(95, 7, "/", "/sys/fs/cgroup", "tmpfs"), "v2 /sys/fs/cgroup /s\n"},
    {"AStrayLineAtTheBaseHidesNothing", "0::/s\n",
     kSystemMounts + mountLine(95, 7, "/", "/", "tmpfs"), "v2 /sys/fs/cgroup /s\n"},
    {"WhatHangsFromAStrayLineIsReachedNowhere", "0::/s\n",
     kSystemMounts + mountLine(95, 7, "/", "/mnt/x", "tmpfs") + mountLine(96, 95, "/", "/mnt/x/c"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AStrayLineBesideAMountThatIsItsOwnParentHidesNothing", "0::/s\n",
     mountLine(1, 1, "/", "/", "rootfs") + mountLine(30, 1, "/", "/sys/fs/cgroup") +
         mountLine(95, 7, "/", "/mnt/x", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    // Of two mounts at "/" of unlisted parents, the first listed is the
    // base mount, as the kernel lists the base before what is mounted on it.
    {"OfTwoMountsAtTheBaseOfUnlistedParentsTheFirstListedIsTheBase", "0::/s\n",
     kSystemMounts + mountLine(95, 7, "/", "/", "tmpfs") + mountLine(96, 95, "/", "/c"),
     "v2 /sys/fs/cgroup /s\n"},
    {"OfTwoMountsAtTheBaseOfUnlistedParentsTheOtherListedFirstIsTheBase", "0::/s\n",
     mountLine(95, 7, "/", "/", "tmpfs") + mountLine(96, 95, "/", "/c") + kSystemMounts,
     "v2 /c /s\n"},
    // Without a mount at "/" of an unlisted parent (a base in the mount
    // outside), every unlisted id is taken as the mount outside: a stray
    // line hides what is below its own point, and only that.
    {"WithoutABaseMountEveryUnlistedParentIsTheMountOutside", "0::/s\n",
     mountLine(30, 71, "/", "/sys/fs/cgroup") + mountLine(40, 72, "/", "/sys", "sysfs"), ""},
    {"WithoutABaseMountAStrayLineHidesOnlyBelowItsPoint", "0::/s\n",
     mountLine(95, 7, "/", "/mnt/x", "tmpfs") + mountLine(74, 72, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup /s\n"},
    {"OfTwoUnlistedParentsAtOnePointTheLastListedIsEntered", "0::/s\n",
     mountLine(30, 71, "/", "/c") + mountLine(31, 72, "/", "/c", "tmpfs"), ""},
    // A line over kMaxKernelLineBytes is read by its head: a mount of no
    // version that hides what it is mounted on, and is walked into.
    {"ALineOverTheBoundBelowTheBaseCostsNoView", "0::/s\n",
     kSystemMounts + overlongMountLine(40, 21, "/mnt/big") +
         mountLine(41, 40, "/", "/mnt/big/x", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"ALineOverTheBoundStackedOnTheBaseCostsNoView", "0::/s\n",
     kSystemMounts + overlongMountLine(40, 21, "/") + mountLine(41, 40, "/", "/", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"ALineOverTheBoundHidesWhatItIsStackedOn", "0::/s\n",
     kSystemMounts + overlongMountLine(40, 30, "/sys/fs/cgroup"), ""},
    {"AMountOnALineOverTheBoundIsReached", "0::/s\n",
     kSystemMounts + overlongMountLine(40, 21, "/mnt/big") + mountLine(41, 40, "/", "/mnt/big/x"),
     "v2 /mnt/big/x /s\n"},
    // Its type and options are not read: a cgroup2 line over the bound is
    // none the process's cgroup is read through.
    {"ACgroupLineOverTheBoundIsNoView", "0::/s\n",
     kSystemMounts + overlongMountLine(40, 21, "/mnt/c", "cgroup2"), "v2 /sys/fs/cgroup /s\n"},
    {"ABaseMountsLineOverTheBoundIsTheBaseBesideAStrayLine", "0::/s\n",
     overlongMountLine(21, 1, "/") + mountLine(22, 21, "/", "/sys", "sysfs") +
         mountLine(30, 22, "/", "/sys/fs/cgroup") + mountLine(95, 7, "/", "/", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"ACycleOfParentsIsReachedNowhere", "0::/s\n",
     mountLine(20, 30, "/", "/", "ext4") + mountLine(30, 20, "/", "/sys/fs/cgroup"), ""},
    {"ItsOwnParentHangsFromOutside", "0::/s\n",
     mountLine(1, 1, "/", "/", "rootfs") + mountLine(30, 1, "/", "/sys/fs/cgroup"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AMountPointOutsideItsParentsIsReachedNowhere", "0::/s\n",
     mountLine(20, 1, "/", "/sys", "sysfs") + mountLine(30, 20, "/", "/c"), ""},
    {"AMountBesideOrOffThePathHidesNothing", "0::/s\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") + mountLine(31, 1, "/", "/sys/fs/cgroupx", "tmpfs") +
         mountLine(32, 1, "/", "/sys/fs/cgroup\\040", "tmpfs") +
         mountLine(33, 30, "/", "/sys/fs/cgroup/t", "tmpfs") +
         mountLine(34, 30, "/", "/sys/fs/cgroup/st", "tmpfs"),
     "v2 /sys/fs/cgroup /s\n"},
    {"AMountOnTheWalkedPathStopsTheWalkAboveIt", "0::/s/t/u\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") +
         mountLine(31, 30, "/", "/sys/fs/cgroup/s/t", "tmpfs"),
     "v2 /sys/fs/cgroup /s/t/u hidden below /s\n"},
    {"AMountOfAnotherParentOnTheWalkedPathIsNotWalkedInto", "0::/s/t/u\n",
     mountLine(30, 1, "/", "/sys/fs/cgroup") + mountLine(31, 1, "/", "/sys/fs/cgroup/s/t", "tmpfs"),
     "v2 /sys/fs/cgroup /s/t/u\n"},
    // A container given its own cgroup alone: the hierarchy read-only,
    // the container's cgroup bound onto itself read-write. The bind is
    // rooted at the cgroup path so far, so the walk goes on through it.
    {"AV1CgroupBoundOntoItselfIsWalkedInto", "4:memory:/lxc/c1\n",
     "60 21 0:36 / /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n"
     "72 60 0:36 /lxc/c1 /sys/fs/cgroup/memory/lxc/c1 rw - cgroup cgroup rw,memory\n",
     "v1 /sys/fs/cgroup/memory /lxc/c1\n"},
    {"AV2CgroupBoundOntoItselfIsWalkedInto", "0::/c1\n",
     "60 21 0:36 / /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"
     "72 60 0:36 /c1 /sys/fs/cgroup/c1 rw - cgroup2 cgroup2 rw\n",
     "v2 /sys/fs/cgroup /c1\n"},
    // Past the bind the walk is in the bind: what hangs from the mount
    // below it there is never reached, what hangs from the bind stops it.
    {"BelowASelfBoundCgroupTheWalkIsInTheBind", "0::/c1/s/t/u\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 60, "/", "/sys/fs/cgroup/c1/s", "tmpfs") +
         mountLine(74, 72, "/", "/sys/fs/cgroup/c1/s/t", "tmpfs"),
     "v2 /sys/fs/cgroup /c1/s/t/u hidden below /c1/s\n"},
    {"ASelfBoundCgroupAtEachLevelIsWalkedInto", "0::/c1/s\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 72, "/c1/s", "/sys/fs/cgroup/c1/s"),
     "v2 /sys/fs/cgroup /c1/s\n"},
    {"ASelfBoundCgroupStackedOnItselfIsWalkedInto", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 72, "/c1", "/sys/fs/cgroup/c1"),
     "v2 /sys/fs/cgroup /c1\n"},
    {"AMountStackedOnTheSelfBoundCgroupStopsTheWalk", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1", "/sys/fs/cgroup/c1") +
         mountLine(73, 72, "/", "/sys/fs/cgroup/c1", "tmpfs"),
     "v2 /sys/fs/cgroup /c1 hidden below /\n"},
    // Only a mount of the same version rooted at the path so far shows the
    // same cgroup: one of the other version, a v1 hierarchy without the
    // memory controller, or one rooted above, beside or below the path.
    {"AMountOfTheOtherVersionRootedAtThePathStopsTheWalk", "4:memory:/lxc/c1\n0::/lxc/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup/memory", "cgroup", "rw,memory") +
         mountLine(72, 60, "/lxc/c1", "/sys/fs/cgroup/memory/lxc/c1"),
     "v1 /sys/fs/cgroup/memory /lxc/c1 hidden below /lxc\nv2 /sys/fs/cgroup/memory/lxc/c1 /\n"},
    {"AV1MountWithoutMemoryRootedAtThePathStopsTheWalk", "4:memory:/lxc/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup/memory", "cgroup", "rw,memory") +
         mountLine(72, 60, "/lxc/c1", "/sys/fs/cgroup/memory/lxc/c1", "cgroup", "rw,cpu"),
     "v1 /sys/fs/cgroup/memory /lxc/c1 hidden below /lxc\n"},
    {"AMountRootedAboveThePathStopsTheWalk", "0::/a/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/a", "/sys/fs/cgroup/a/c1"),
     "v2 /sys/fs/cgroup /a/c1 hidden below /a\n"},
    {"AMountRootedBesideThePathStopsTheWalk", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c2", "/sys/fs/cgroup/c1"),
     "v2 /sys/fs/cgroup /c1 hidden below /\n"},
    {"AMountRootedBelowThePathStopsTheWalk", "0::/c1\n",
     mountLine(60, 21, "/", "/sys/fs/cgroup") + mountLine(72, 60, "/c1/s", "/sys/fs/cgroup/c1"),
     "v2 /sys/fs/cgroup /c1 hidden below /\n"},
    {"ARootOutsideTheNamespaceHidesWhatItIsStackedOn", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 30, "/../..", "/c"), ""},
    {"ARootThatIsNoPathHidesWhatItIsStackedOn", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 30, "net:[4026532281]", "/c", "nsfs"), ""},
    {"AMalformedLineHidesNothing", "0::/s\n",
     mountLine(30, 1, "/", "/c") + "31 30 0:27 / /c rw - tmpfs\n" +
         mountLine(32, 30, "/\\9", "/c", "tmpfs") + mountLine(33, 30, "/", "c", "tmpfs") +
         "3x 30 0:27 / /c rw - tmpfs tmpfs rw\n" + "34 +30 0:27 / /c rw - tmpfs tmpfs rw\n" +
         "35 030 0:27 / /c rw - tmpfs tmpfs rw\n",
     "v2 /c /s\n"},
    {"ALineWithAnIdListedBeforeIsSkipped", "0::/s\n",
     mountLine(30, 1, "/", "/c") + mountLine(31, 1, "/s", "/d") +
         mountLine(31, 30, "/", "/c", "tmpfs"),
     "v2 /c /s\n"},
    {"TheShortestRootShowsTheMost", "0::/pods/p1/c7\n",
     mountLine(30, 1, "/pods/p1", "/a") + mountLine(31, 1, "/", "/b") +
         mountLine(32, 1, "/pods", "/c"),
     "v2 /b /pods/p1/c7\n"},
    {"AmongEqualRootsTheLastListed", "0::/pods/p1/c7\n",
     mountLine(30, 1, "/", "/a") + mountLine(31, 1, "/", "/b") + mountLine(32, 1, "/pods", "/c"),
     "v2 /b /pods/p1/c7\n"},
    {"AHiddenBestGivesWayToTheNextVisible", "0::/pods/p1/c7\n",
     mountLine(30, 1, "/", "/a") + mountLine(31, 1, "/pods", "/b") +
         mountLine(32, 30, "/", "/a", "tmpfs"),
     "v2 /b /p1/c7\n"},
    {"ARootBesideTheCgroupShowsNothing", "0::/a/bc\n",
     mountLine(30, 1, "/a/b", "/x") + mountLine(31, 1, "/a", "/y"), "v2 /y /bc\n"},
    {"EachVersionItsOwnMountInMountinfoOrder", "4:memory:/j\n0::/s\n",
     mountLine(30, 1, "/", "/u") + mountLine(31, 1, "/", "/m", "cgroup", "rw,memory"),
     "v2 /u /s\nv1 /m /j\n"},
    {"AV1MountListedFirstComesFirst", "4:memory:/j\n0::/s\n",
     mountLine(30, 1, "/", "/m", "cgroup", "rw,memory") + mountLine(31, 1, "/", "/u"),
     "v1 /m /j\nv2 /u /s\n"},
    {"AV1MountWithoutTheMemoryControllerIsNone", "4:memory:/j\n",
     mountLine(30, 1, "/", "/m", "cgroup", "rw,cpu,memoryx"), ""},
    // The kernel writes a v1 line's hierarchy id as a decimal of 1 or more.
    {"AV1LineWithoutADecimalIdIsSkipped",
     "4:memory:/j\nx:memory:/a\n0:memory:/b\n04:memory:/c\n-4:memory:/d\n:memory:/e\n"
     " 4:memory:/f\n",
     mountLine(30, 1, "/", "/m", "cgroup", "rw,memory"), "v1 /m /j\n"},
    {"AV2LineIsHierarchy0WithoutControllers", "0::/s\n00::/a\n0:memory:/b\n1::/c\n",
     mountLine(30, 1, "/", "/u"), "v2 /u /s\n"},
    // The kernel writes paths of up to 4095 bytes (PATH_MAX less one).
    {"A4095BytePathIsTheLongestTheKernelWrites", "0::" + kDeep + "b\n",
     v2MountLines(1, "/", "/sys/fs/cgroup"), "v2 /sys/fs/cgroup " + kDeep + "b\n"},
    {"A4096BytePathIsNone", "0::" + kDeep + "/b\n", v2MountLines(1, "/", "/sys/fs/cgroup"), ""},
    {"APathLongerThanTheKernelWritesIsNone", "0::" + kDeep + "/bb\n",
     v2MountLines(1, "/", "/sys/fs/cgroup"), ""},
    {"AMountinfoOver4MiBIsReadWhole", "0::/s\n",
     otherMountLines(32000) + mountLine(30, 1, "/", "/sys/fs/cgroup"), "v2 /sys/fs/cgroup /s\n"},
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class CgroupViews : public Fixtures, public testing::WithParamInterface<ViewCase> {};

TEST_P(CgroupViews, ShowTheMostOfTheChainThroughAVisibleMount) {
  const ViewCase& c = GetParam();
  EXPECT_EQ(
      viewsText(memoryCgroupViews(write("cgroup", c.cgroup), write("mountinfo", c.mountinfo))),
      c.views);
}

INSTANTIATE_TEST_SUITE_P(Cases, CgroupViews, testing::ValuesIn(kViewCases), byCaseName());

}  // namespace

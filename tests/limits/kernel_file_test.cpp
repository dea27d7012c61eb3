#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixture_files.h"
#include "limits/kernelFile.h"
#include "posix_files.h"
#include "reader_fixtures.h"

namespace {

using namespace spans;

// The readers' scratch directory (reader_fixtures.h).
class KernelFile : public Fixtures {};

// A FIFO with a writer holding it open and a device are no files the
// kernel writes limits in: nothing, at once, nothing read. /dev/null would
// read as an empty file were it read at all.
TEST_F(KernelFile, ReadsOnlyRegularFiles) {
  const std::string fifo = scratchPath + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(readKernelFile(fifo), std::nullopt);
  const int writer = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "MemAvailable: 1 kB\n", 19), 19);
  EXPECT_EQ(readKernelFile(fifo), std::nullopt);
  EXPECT_FALSE(
      readKernelLines(fifo, [](std::string_view, bool) { ADD_FAILURE() << "a FIFO's line"; }));
  close(writer);
  EXPECT_EQ(readKernelFile("/dev/null"), std::nullopt);
  EXPECT_EQ(readKernelFile(scratchPath), std::nullopt);
  EXPECT_EQ(readKernelFile(write("empty", "")), std::optional<std::string>(""));
}

// Each line given, a line cut short marked by a "|cut" after it.
std::vector<std::string> linesOf(const std::string& path, bool* whole = nullptr) {
  std::vector<std::string> lines;
  const bool read = readKernelLines(path, [&](std::string_view line, bool cut) {
    lines.push_back(std::string(line) + (cut ? "|cut" : ""));
  });
  if (whole != nullptr) *whole = read;
  return lines;
}

TEST_F(KernelFile, GivesEveryLineOfAFileOfAnySize) {
  using lines = std::vector<std::string>;
  EXPECT_EQ(linesOf(write("a", "x\n\ny\nlast")), (lines{"x", "", "y", "last"}));
  EXPECT_EQ(linesOf(write("b", "")), lines{});
  // Longer than one read, and more than any other kernel file may hold.
  const std::string wide(40000, 'w');
  EXPECT_EQ(linesOf(write("c", "a\n" + wide + "\nb\n")), (lines{"a", wide, "b"}));
  std::string big;
  for (int i = 0; big.size() <= kMaxKernelFileBytes; ++i) big += std::to_string(i) + "\n";
  const std::vector<std::string> all = linesOf(write("big", big + "end\n"));
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), "0");
  EXPECT_EQ(all.back(), "end");
  bool whole = true;
  EXPECT_EQ(linesOf(scratchPath + "/absent", &whole), lines{});
  EXPECT_FALSE(whole);
}

// A line no kernel writes comes cut to the bound, however it is split
// into reads, and marked cut; the rest of it is dropped, and the lines
// around it are kept. A line of the bound's length comes whole.
TEST_F(KernelFile, CutsALineOverTheBound) {
  using lines = std::vector<std::string>;
  const std::string longest(kMaxKernelLineBytes, 'l');
  const std::string over(kMaxKernelLineBytes + 1, 'o');
  const std::string head = over.substr(0, kMaxKernelLineBytes);
  EXPECT_EQ(linesOf(write("a", "a\n" + over + "\nb\n" + longest + "\n" + over)),
            (lines{"a", head + "|cut", "b", longest, head + "|cut"}));
  // Three times the bound: one line, not three.
  EXPECT_EQ(linesOf(write("b", over + over + over + "\nc")), (lines{head + "|cut", "c"}));
}

// A descent down a tree stays in it: a symlink, "..", a "/" or a NUL in a
// component goes nowhere, and nothing is read in a directory not entered.
TEST_F(KernelFile, ADirectoryIsEnteredOnlyDownwards) {
  write("t/a/memory.max", "1\n");
  write("outside/memory.max", "2\n");
  ASSERT_EQ(symlink("../outside", (scratchPath + "/t/link").c_str()), 0);
  ASSERT_EQ(symlink("../../outside/memory.max", (scratchPath + "/t/a/linked").c_str()), 0);
  kernelDirectory a(scratchPath + "/t");
  a.enter("a");
  EXPECT_EQ(a.read("memory.max"), std::optional<std::string>("1\n"));
  EXPECT_EQ(a.read("linked"), std::nullopt);
  for (const std::string& component :
       std::vector<std::string>{"link", "..", "a/..", "", std::string("a\0", 2), "absent"}) {
    kernelDirectory d(scratchPath + "/t");
    ASSERT_TRUE(d.open());
    d.enter(component);
    EXPECT_FALSE(d.open()) << component;
    d.enter("a");
    EXPECT_EQ(d.read("memory.max"), std::nullopt) << component;
  }
  // The system directory itself is the caller's, and may be a symlink.
  kernelDirectory linked(scratchPath + "/t/link");
  EXPECT_EQ(linked.read("memory.max"), std::optional<std::string>("2\n"));
}

// A NUL ends the path the system sees: it would open another file.
TEST_F(KernelFile, APathWithANulOpensNoFile) {
  const std::string path = write("memory.max", "4096\n");
  EXPECT_EQ(readKernelFile(path), std::optional<std::string>("4096\n"));
  EXPECT_EQ(readKernelFile(path + std::string(1, '\0') + "/../elsewhere"), std::nullopt);
}

}  // namespace

/*
 * Launches the program at full size and checks how it ends: refused for want of address space or
 * memory, failed on an unwritable report, or completed. A test first probes what the build and the
 * machine allow, then skips or picks the message to expect, and only then starts the run and
 * compares its outcome. The tests share no fixture, but they do share the machine's free memory,
 * so one running beside another can upset its probes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>

#include "address_space.h"
#include "full_size_need.h"
#include "meminfo.h"
#include "memory_holder.h"
#include "messages/exitStatuses.h"
#include "program_run.h"
#include "refusal_pattern.h"
#include "report_format.h"

namespace {

TEST(Program, RefusesWhenTheAddressSpaceCannotHoldTheRun) {
  const std::optional<std::string> beyond = fullSizeBeyondAddressSpace();
  // The skip is the reverse of the one in the tests below: this test runs just where they cannot,
  // and GTEST_SKIP leaves the test before anything is launched.
  if (!beyond) GTEST_SKIP() << "this build's address space can hold a full-size run";
  checked(*beyond);
  const Outcome run = runProgram(Launch{});
  expectRefusal(run);
  EXPECT_EQ(run.err,
            "temperature-spans: cannot allocate the temperature and result arrays: 17448304632 "
            "bytes needed, more than a 32-bit address space holds\n");
}

TEST(Program, RefusesCleanlyUnderATinyAddressSpaceLimit) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  // The cap is also what keeps this run small should the memory free up
  // between the test's memory check and the program's: without it, no run.
  if (const char* why = addressSpaceCapUnsupported()) GTEST_SKIP() << why;
  Launch launch;
  launch.addressSpaceCap = rlim_t{1} << 30;
  // Probed before the launch because the machine's state decides which refusal is due: a shortfall
  // is reported by name ahead of any allocation, and without one the cap stops the first array.
  const std::optional<spans::memoryRoom> shortfall = fullSizeShortfall();
  const Outcome run = runProgram(launch);
  expectRefusal(run);
  if (shortfall) {
    checked("the memory check refuses first: " + why(*shortfall));
    EXPECT_TRUE(std::regex_match(run.err, memoryRefusalBy(shortfall->name))) << run.err;
  } else {
    checked("the memory would do, the 1 GiB address space would not");
    EXPECT_EQ(run.err, unallocated("the temperature array"));
  }
}

TEST(Program, RefusesUpFrontWhenTheStackBlockWouldNotFit) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  // With a shortfall the program would refuse over memory first and never reach the stack block's
  // message.
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  // Room for both arrays (16 GiB) but not for the stack pass's 8 GiB block.
  checked("enough memory; a 20 GiB address space holds the arrays, not the stack block");
  Launch launch;
  // The arrays and the block come to 16 + 8 = 24 GiB, over the cap of 20. The shift is done in
  // rlim_t since 20 << 30 does not fit a 32-bit int.
  launch.addressSpaceCap = rlim_t{20} << 30;
  const Outcome run = runProgram(launch);
  expectRefusal(run);
  EXPECT_EQ(run.err, unallocated("the stack block"));
  EXPECT_LT(run.seconds, 10.0) << "the refusal must come before the run, not after it";
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, RefusesInSecondsWhenMemoryIsHeldElsewhere) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  const std::optional<std::uint64_t> available = systemMeminfoBytes("MemAvailable");
  if (!available) GTEST_SKIP() << "no MemAvailable in /proc/meminfo";
  const std::uint64_t leave = std::uint64_t{12} << 30;
  // At least 13 GiB must be available, so the unsigned subtraction below cannot wrap and at least
  // 1 GiB is held. With 32 GiB available, 20 are held and 12 left, less than the 16 GiB of the
  // arrays alone.
  if (*available < leave + (std::uint64_t{1} << 30)) {
    GTEST_SKIP() << "only " << *available << " bytes available: nothing to hold back";
  }
  MemoryHolder holder(*available - leave);
  ASSERT_TRUE(holder.holding()) << "could not hold " << *available - leave << " bytes";

  // Must follow the holder, so that it sees the reduced memory. The holder lives to the end of the
  // test and so spans the run too.
  const std::optional<spans::memoryRoom> shortfall = fullSizeShortfall();
  ASSERT_TRUE(shortfall.has_value()) << "holding memory left enough for a full-size run";
  checked("memory held elsewhere: " + why(*shortfall));
  const Outcome run = runProgram(Launch{});
  expectRefusal(run);
  EXPECT_TRUE(std::regex_match(run.err, memoryRefusalBy(shortfall->name))) << run.err;
  EXPECT_LT(run.seconds, 5.0);
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, ExitsWith1WhenTheReportCannotBeWritten) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  checked("enough memory; standard output on /dev/full");
  Launch launch;
  launch.stdoutPath = "/dev/full";
  const Outcome run = runProgram(launch);
  // WEXITSTATUS means something only after a normal exit, so a run killed by a signal ends the
  // test here.
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << describe(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), spans::kStatusCannotRun);
  EXPECT_EQ(run.err, "temperature-spans: cannot write the report: No space left on device\n");
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, FullSizeRun) {
  if (const auto beyond = fullSizeBeyondAddressSpace()) GTEST_SKIP() << *beyond;
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  checked("enough memory for a full-size run");
  const Outcome run = runProgram(Launch{});
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << describe(run.waitStatus);
  EXPECT_EQ(WEXITSTATUS(run.waitStatus), spans::kStatusNormalRun);
  EXPECT_EQ(run.err, "");
  // regex_match has to cover the whole output, so stray text before or after the report fails too.
  EXPECT_TRUE(std::regex_match(run.out, kReportLines)) << run.out;
  std::printf("%s(%.1f s in all)\n", run.out.c_str(), run.seconds);
}

}  // namespace

// The built program on Windows (and under wine), started as a user would,
// by CreateProcess, with its standard output and error in files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "full_size_need.h"
#include "messages/exitStatuses.h"
#include "refusal_pattern.h"
#include "report_format.h"

namespace {

struct Outcome {
  bool ran = false;  // started, and ended within the time allowed
  DWORD status = 0;
  std::string rawOut;  // standard output's bytes as written to the file
  std::string out;     // the same, each "\r\n" read as "\n"
  std::string err;     // standard error, each "\r\n" read as "\n"
  double seconds = 0;
};

// This test executable.
std::string selfPath() {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  return std::string(self, length);
}

// The program beside this test executable, where the build puts it.
std::string programPath() {
  std::string path = selfPath();
  path.erase(path.find_last_of("\\/") + 1);
  for (const char c : std::string(SPANS_PROGRAM_FROM_TESTS)) path += c == '/' ? '\\' : c;
  return path;
}

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Standard output and error are text streams on Windows: each "\n" the
// program writes reaches the file as "\r\n".
std::string withoutCarriageReturns(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

HANDLE inheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether a write to `path` fails: under wine "/dev/full" is the host's
// device, whose every write fails; on Windows it names no device.
bool writesFail(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, "x", 1, &written, nullptr);
  CloseHandle(file);
  return !wrote;
}

std::string scratchFile(const char* prefix) {
  char directory[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, prefix, 0, path);
  return path;
}

// Runs the executable at `path` with `arguments`, its standard output and
// error captured. With a job, the process is placed in it before it runs a
// single instruction of its own. Ended after `timeoutMs`, which counts as
// not ran. Standard output to `stdoutPath` instead, where given.
Outcome runIn(HANDLE job, const std::string& path, const std::string& arguments, DWORD timeoutMs,
              const char* stdoutPath = nullptr) {
  const std::string outPath = scratchFile("spo");
  const std::string errPath = scratchFile("spe");
  HANDLE out = inheritableFile(stdoutPath != nullptr ? stdoutPath : outPath);
  HANDLE err = inheritableFile(errPath);
  Outcome outcome;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + path + "\"" + arguments;
  const ULONGLONG start = GetTickCount64();
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                     nullptr, nullptr, &startup, &process)) {
    BOOL inJob = job == nullptr;
    if (job != nullptr && !(IsProcessInJob(process.hProcess, job, &inJob) && inJob)) {
      inJob = AssignProcessToJobObject(job, process.hProcess);
    }
    if (inJob) {
      ResumeThread(process.hThread);
      outcome.ran = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    } else {
      ADD_FAILURE() << path << " could not be placed in the job: error " << GetLastError();
    }
    if (!outcome.ran) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &outcome.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "cannot start " << path << ": error " << GetLastError();
  }
  outcome.seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
  CloseHandle(out);
  CloseHandle(err);
  outcome.rawOut = slurp(outPath);
  outcome.out = withoutCarriageReturns(outcome.rawOut);
  outcome.err = withoutCarriageReturns(slurp(errPath));
  DeleteFileA(outPath.c_str());
  DeleteFileA(errPath.c_str());
  return outcome;
}

// The program, with no arguments, as runIn runs it.
Outcome runProgram(HANDLE job, DWORD timeoutMs, const char* stdoutPath = nullptr) {
  return runIn(job, programPath(), "", timeoutMs, stdoutPath);
}

// The process memory limit of the job the program is refused in.
constexpr std::uint64_t kJobProcessLimit = std::uint64_t{1} << 30;

bool holdsTheProcessLimit(HANDLE job) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION seen{};
  return QueryInformationJobObject(job, JobObjectExtendedLimitInformation, &seen, sizeof seen,
                                   nullptr) &&
         (seen.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) != 0 &&
         seen.ProcessMemoryLimit == static_cast<SIZE_T>(kJobProcessLimit);
}

// Not a test of its own: the probe that jobWithProcessLimitSeenInside runs
// in a child of this executable, in the job, to see whether a process
// inside is told its job's limit (a null handle names the caller's job).
TEST(Program, DISABLED_ProbeToldItsJobsProcessLimit) { EXPECT_TRUE(holdsTheProcessLimit(nullptr)); }

// A job whose every process may commit at most kJobProcessLimit bytes,
// where a process inside is told of the limit: wine, for one, may keep a
// job's limits without saying so. Whether it is told is asked by a child of
// this executable in the job (the probe above), so that this test's process
// stays outside. Null, with the reason in `why`, where that cannot be had.
HANDLE jobWithProcessLimitSeenInside(std::string& why) {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job == nullptr) {
    why = "no job object can be created here";
    return nullptr;
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION set{};
  set.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  set.ProcessMemoryLimit = static_cast<SIZE_T>(kJobProcessLimit);
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &set, sizeof set)) {
    why = "a job's process memory limit cannot be set here (error " +
          std::to_string(GetLastError()) + ")";
    CloseHandle(job);
    return nullptr;
  }
  if (!holdsTheProcessLimit(job)) {
    why =
        "this system keeps no job memory limit: SetInformationJobObject accepts a process "
        "memory limit, but QueryInformationJobObject gives none back, as wine does";
    CloseHandle(job);
    return nullptr;
  }
  // A filter that matched no test would pass too, so the one test's pass
  // is looked for.
  const Outcome probe = runIn(job, selfPath(),
                              " --gtest_filter=Program.DISABLED_ProbeToldItsJobsProcessLimit"
                              " --gtest_also_run_disabled_tests",
                              60000);
  if (probe.ran && probe.status == 0 &&
      probe.out.find("[  PASSED  ] 1 test.") != std::string::npos) {
    return job;
  }
  why =
      "a process in a job is not told the job's process memory limit here "
      "(QueryInformationJobObject on its own job)";
  CloseHandle(job);
  return nullptr;
}

TEST(Program, RefusesCleanlyUnderAJobMemoryLimit) {
  std::string unsupported;
  HANDLE job = jobWithProcessLimitSeenInside(unsupported);
  if (job == nullptr) GTEST_SKIP() << unsupported;
  const std::optional<spans::memoryRoom> shortfall = fullSizeShortfall();
  const Outcome run = runProgram(job, 60000);
  CloseHandle(job);
  ASSERT_TRUE(run.ran) << "the program did not end within a minute";
  EXPECT_EQ(run.status, static_cast<DWORD>(spans::kStatusCannotRun));
  EXPECT_EQ(run.out, "");
  const std::string name =
      shortfall ? shortfall->name : std::string("the job object's process memory limit");
  checked(shortfall ? "the machine refuses first: " + why(*shortfall)
                    : "the memory would do, the job's 1 GiB process limit would not");
  EXPECT_TRUE(std::regex_match(run.err, memoryRefusalBy(name))) << run.err;
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

// Holds memory committed and resident in this process, so that what the
// machine can give falls to what the test wants.
class MemoryHolder {
 public:
  explicit MemoryHolder(std::uint64_t bytes) {
    const auto length = static_cast<SIZE_T>(bytes);
    block_ = VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (block_ != nullptr) std::memset(block_, 1, length);
  }
  ~MemoryHolder() {
    if (block_ != nullptr) VirtualFree(block_, 0, MEM_RELEASE);
  }
  MemoryHolder(const MemoryHolder&) = delete;
  MemoryHolder& operator=(const MemoryHolder&) = delete;
  bool holding() const { return block_ != nullptr; }

 private:
  void* block_ = nullptr;
};

TEST(Program, RefusesInSecondsWhenMemoryIsHeldElsewhere) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  const std::uint64_t leave = std::uint64_t{12} << 30;
  if (status.ullAvailPhys < leave + (std::uint64_t{1} << 30)) {
    GTEST_SKIP() << "only " << status.ullAvailPhys << " bytes available: nothing to hold back";
  }
  MemoryHolder holder(status.ullAvailPhys - leave);
  ASSERT_TRUE(holder.holding()) << "could not hold " << status.ullAvailPhys - leave << " bytes";
  const std::optional<spans::memoryRoom> shortfall = fullSizeShortfall();
  ASSERT_TRUE(shortfall.has_value()) << "holding memory left enough for a full-size run";
  checked("memory held elsewhere: " + why(*shortfall));
  const Outcome run = runProgram(nullptr, 60000);
  ASSERT_TRUE(run.ran) << "the program did not end within a minute";
  EXPECT_EQ(run.status, static_cast<DWORD>(spans::kStatusCannotRun));
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(std::regex_match(run.err, memoryRefusalBy(shortfall->name))) << run.err;
  EXPECT_LT(run.seconds, 10.0);
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, ExitsWith1WhenTheReportCannotBeWritten) {
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  if (!writesFail("/dev/full")) GTEST_SKIP() << "no device here whose every write fails";
  checked("enough memory; standard output on /dev/full");
  const Outcome run = runProgram(nullptr, 10 * 60 * 1000, "/dev/full");
  ASSERT_TRUE(run.ran) << "the program did not end within 10 minutes";
  EXPECT_EQ(run.status, static_cast<DWORD>(spans::kStatusCannotRun));
  EXPECT_EQ(run.err, "temperature-spans: cannot write the report: No space left on device\n");
  std::printf("%s(after %.2f s)\n", run.err.c_str(), run.seconds);
}

TEST(Program, FullSizeRun) {
  if (const auto shortfall = fullSizeShortfall()) GTEST_SKIP() << why(*shortfall);
  checked("enough memory for a full-size run");
  const Outcome run = runProgram(nullptr, 25 * 60 * 1000);
  ASSERT_TRUE(run.ran) << "the program did not end within 25 minutes";
  EXPECT_EQ(run.status, static_cast<DWORD>(spans::kStatusNormalRun));
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::regex_match(run.out, kReportLines)) << run.out;
  // Standard output is a text stream: each line reaches the file ending in
  // "\r\n", and no "\n" stands alone.
  std::string crlfLines;
  for (const char c : run.out) crlfLines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(run.rawOut, crlfLines);
  std::printf("%s(%.1f s in all)\n", run.out.c_str(), run.seconds);
}

}  // namespace

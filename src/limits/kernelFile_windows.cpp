#include "limits/kernelFile.h"

// Windows has no /proc and no cgroup files: there is nothing to read.
std::optional<std::string> readKernelFile(const std::string&) { return std::nullopt; }

#pragma once

#include <cstddef>
#include <string>

// "cannot allocate <what>: <bytes> bytes": the line, without the program's
// prefix (messagePrefix.h), for a block that cannot be had. The stack
// module, which ends the process itself, and the driver's refusals word it
// alike. Cost: one small string.
inline std::string allocationFailure(const char* what, std::size_t bytes) {
  return std::string("cannot allocate ") + what + ": " + std::to_string(bytes) + " bytes";
}

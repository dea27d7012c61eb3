#pragma once

#include <cstdint>
#include <string>

namespace spans {

// "cannot allocate <what>: <bytes> bytes": the line, without the program's
// prefix (messagePrefix.h), for a block that cannot be had. The stack
// module, which ends the process itself, and the driver's refusals word it
// alike. The count is 64-bit so that it is the true one on every host.
// Cost: one small string.
inline std::string allocationFailure(const char* what, std::uint64_t bytes) {
  return std::string("cannot allocate ") + what + ": " + std::to_string(bytes) + " bytes";
}

// "more than a <bits>-bit address space holds": why a block cannot be had
// at all on a host whose addresses are too narrow for it, the reason after
// a refusal's figure. `addressBits` is the host's (memory/addressSpace.h,
// which this layer cannot see). Cost: one small string.
inline std::string beyondAddressSpace(int addressBits) {
  return "more than a " + std::to_string(addressBits) + "-bit address space holds";
}

}  // namespace spans

#pragma once

namespace spans {

// The start of every line the program writes on standard error. It sits
// below the stack so that the stack module, which ends the process itself,
// writes the same one as the entry point.
inline constexpr char kMessagePrefix[] = "temperature-spans: ";

}  // namespace spans

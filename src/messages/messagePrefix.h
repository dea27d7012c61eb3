#pragma once

namespace spans {

// The start of the program's lines on standard error, but for the stack's
// "Overflow" and "Underflow", which perror words as it always has. It sits
// below the stack so that the stack module, which ends the process itself,
// writes the same one as the driver (finishRun).
inline constexpr char kMessagePrefix[] = "temperature-spans: ";

}  // namespace spans

#pragma once

#include <string_view>
#include <vector>

// The kernel's text files (/proc, cgroup) are lines of fields, each
// separator written exactly once: the readers split on the one byte the
// kernel writes and take an empty piece as an empty field, never as a
// separator doubled by accident.

// Splits at `separator`, every piece kept: "a::b" gives {"a", "", "b"}, ""
// gives {""}. The pieces view `text`. Linear in its length.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

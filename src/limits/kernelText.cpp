#include "limits/kernelText.h"

#include <algorithm>

namespace spans {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The fields of a meminfo line: the kernel pads the value to a column with
// spaces, so a run of blanks is one separator here.
std::vector<std::string_view> paddedFields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

std::optional<std::uint64_t> parseKernelNumber(std::string_view text) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (value > (UINT64_MAX - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  if (i == 0 || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), isBlank)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint64_t> meminfoBytes(std::string_view meminfoText, std::string_view key) {
  for (std::string_view line : splitAt(meminfoText, '\n')) {
    const std::vector<std::string_view> f = paddedFields(line);
    if (f.empty() || f[0].size() != key.size() + 1 || f[0].substr(0, key.size()) != key ||
        f[0].back() != ':') {
      continue;
    }
    const std::optional<std::uint64_t> kib =
        f.size() == 3 && f[2] == "kB" ? parseKernelNumber(f[1]) : std::nullopt;
    if (!kib || *kib > UINT64_MAX / 1024) return std::nullopt;
    return *kib * 1024;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> memoryStatNumber(std::string_view statText, std::string_view key) {
  for (std::string_view line : splitAt(statText, '\n')) {
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ' ') {
      return parseKernelNumber(line.substr(key.size() + 1));
    }
  }
  return std::nullopt;
}

std::optional<std::string> unescapeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (field.size() - i < 4 || !isOctal(field[i + 1]) || !isOctal(field[i + 2]) ||
        !isOctal(field[i + 3])) {
      return std::nullopt;
    }
    const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
    if (value > 255) {
      return std::nullopt;
    }
    out += static_cast<char>(static_cast<unsigned char>(value));
    i += 3;
  }
  return out;
}

std::optional<std::vector<std::string>> absolutePathComponents(std::string_view path) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::string> components;
  for (std::string_view component : splitAt(path.substr(1), '/')) {
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") components.emplace_back(component);
  }
  return components;
}

}  // namespace spans

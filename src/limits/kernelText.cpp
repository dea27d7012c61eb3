/*
 * Reads numbers, fields and paths out of kernel text, holding no state between calls. The line
 * readers cut their text with splitAt and pass the value on to parseKernelNumber, so blanks and
 * overflow are judged in one place. The first line that matches a key decides the answer: if its
 * value is malformed the search ends there, and no later line is tried. Pieces are views, so the
 * caller's text must outlive them; the path functions return strings of their own.
 */
#include "limits/kernelText.h"

#include <charconv>

namespace spans {

namespace {

constexpr std::string_view kBlanks = " \t\n";

// The fields of a meminfo line: the kernel pads the value to a column with
// spaces, so a run of blanks is one separator here.
std::vector<std::string_view> paddedFields(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t start; (start = line.find_first_not_of(kBlanks)) != std::string_view::npos;) {
    line.remove_prefix(start);
    // At the last field find_first_of gives npos, which substr takes as "up to the end"; the line
    // is then empty and the loop stops.
    out.push_back(line.substr(0, line.find_first_of(kBlanks)));
    line.remove_prefix(out.back().size());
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
    // After a trailing separator `start` equals the size, which find and substr accept: "a\n"
    // gives {"a", ""}, so callers meet an empty last line.
    start = end + 1;
  }
}

std::optional<std::uint64_t> parseKernelNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const std::string_view rest = text.substr(static_cast<std::size_t>(stop - text.data()));
  // from_chars skips no leading blank and reports a value past 64 bits as an error. "4096\n"
  // leaves "\n" and passes; "12kB" leaves "kB" and is refused.
  if (error != std::errc() || rest.find_first_not_of(kBlanks) != std::string_view::npos) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint64_t> parseKernelDecimal(std::string_view field) {
  const bool digits =
      !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits || (field[0] == '0' && field.size() > 1)) return std::nullopt;
  return parseKernelNumber(field);
}

std::optional<std::uint64_t> meminfoBytes(std::string_view meminfoText, std::string_view key) {
  const std::string label = std::string(key) + ':';
  for (std::string_view line : splitAt(meminfoText, '\n')) {
    const std::vector<std::string_view> f = paddedFields(line);
    if (f.empty() || f[0] != label) continue;
    const std::optional<std::uint64_t> kib =
        f.size() == 3 && f[2] == "kB" ? parseKernelNumber(f[1]) : std::nullopt;
    // Tested before multiplying, as unsigned arithmetic would wrap to a small number: 12582912 kB
    // passes and gives 12884901888 bytes.
    if (!kib || *kib > UINT64_MAX / 1024) return std::nullopt;
    return *kib * 1024;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> memoryStatNumber(std::string_view statText, std::string_view key) {
  for (std::string_view line : splitAt(statText, '\n')) {
    // The strict size test keeps line[key.size()] in range, and the space stops key "file" from
    // matching "file_mapped 4096".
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
    // Three octal digits of one byte; from_chars takes no sign here.
    const std::string_view digits = field.substr(i + 1, 3);
    unsigned byte = 0;
    const auto [stop, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), byte, 8);
    // The `stop` test refuses fewer than three digits, as in "\04"; the range test refuses "\777",
    // which is 511.
    if (error != std::errc() || stop != digits.data() + 3 || byte > 255) {
      return std::nullopt;
    }
    out += static_cast<char>(byte);
    // The loop's own ++i passes the fourth character of the escape.
    i += 3;
  }
  return out;
}

std::optional<std::vector<std::string>> absolutePathComponents(std::string_view path) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::string> components;
  // For "/" this splits "", whose one empty piece is dropped below, leaving no components.
  for (std::string_view component : splitAt(path.substr(1), '/')) {
    if (component == "..") return std::nullopt;
    if (!component.empty() && component != ".") components.emplace_back(component);
  }
  return components;
}

}  // namespace spans

/*
 * Decodes the octal escapes in a kernel path field and cuts an absolute path into plain
 * components, giving nothing for input that breaks either form.
 */
#include "limits/kernelPath.h"

namespace spans {

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::optional<std::string> unescapeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // The size test comes first and counts the backslash itself: four characters left means all
    // three digits can be read.
    if (field.size() - i < 4 || !isOctal(field[i + 1]) || !isOctal(field[i + 2]) ||
        !isOctal(field[i + 3])) {
      return std::nullopt;
    }
    // \134 gives 64 + 24 + 4 = 92, a backslash; \777 would give 511, which no byte holds.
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
  std::size_t start = 1;
  // For "/" start equals the size, so one empty component is seen and dropped, then start = 2 ends
  // the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (component == "..") {
      return std::nullopt;
    }
    if (!component.empty() && component != ".") {
      components.emplace_back(component);
    }
    start = end + 1;
  }
  return components;
}

}  // namespace spans

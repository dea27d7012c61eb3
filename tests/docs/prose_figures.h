#pragma once

// The figures of docs/performance.md's prose against the page's generated
// tables and the data files under docs/: the prose may state a figure only
// where a table shows it or the data holds it. Plain text handling, no
// Markdown or JSON parser: the forms looked for are those the page and
// the data files write.

#include <algorithm>
#include <cstddef>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A figure as written and as compared: digit groups' commas and a
// fraction's trailing zeros dropped ("2,081" and "2081" are one figure,
// "1.00" and "1" too), and 2^k, or 2^k − 1, as its value.
struct proseFigure {
  std::string written;
  std::string value;
  std::size_t line;  // 1-based, in the page
};

inline std::string canonicalFigure(std::string figure) {
  std::string digits;
  for (const char c : figure) {
    if (c != ',') digits += c;
  }
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  return digits[first] == '.' ? digits.substr(first - 1) : digits.substr(first);
}

// 2^k, less one where `lessOne`, in decimal; for k up to 64.
inline std::string powerOfTwo(unsigned k, bool lessOne) {
  if (k > 64) return "2^" + std::to_string(k);
  if (k == 64) return lessOne ? "18446744073709551615" : "18446744073709551616";
  const unsigned long long v = (1ull << k) - (lessOne ? 1u : 0u);
  return std::to_string(v);
}

// The figures in a piece of prose: numbers, with or without a unit joined
// to them ("1.88x"), and powers of two. Not the digits of a name or a
// word ("x86-64", "AVX-512", "-O3", "64-byte", "SSE2"), nor of a version
// with two points.
inline std::vector<proseFigure> figuresIn(const std::string& text, std::size_t line = 0) {
  static const std::regex figure(
      "2\\^([0-9]+)(?:\\s?(?:−|-)\\s?1(?![0-9]))?|[0-9]+(?:,[0-9]{3})*(?:\\.[0-9]+)*");
  std::vector<proseFigure> all;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), figure);
       it != std::sregex_iterator(); ++it) {
    const std::string written = it->str();
    const std::size_t at = static_cast<std::size_t>(it->position());
    const std::size_t end = at + written.size();
    const auto letter = [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char before = at > 0 ? text[at - 1] : ' ';
    const char twoBefore = at > 1 ? text[at - 2] : ' ';
    const char after = end < text.size() ? text[end] : ' ';
    const char twoAfter = end + 1 < text.size() ? text[end + 1] : ' ';
    // Part of a name: a letter before it, or a hyphen that joins it to a
    // word before or after. A unit written against it ("1.88x", "32KiB")
    // leaves it a figure.
    if (letter(before) || before == '.' || before == '^') continue;
    if (before == '-' && (letter(twoBefore) || digit(twoBefore))) continue;
    if (after == '-' && letter(twoAfter)) continue;
    if ((*it)[1].matched) {
      const bool lessOne =
          written.find('1', 2 + static_cast<std::size_t>((*it)[1].length())) != std::string::npos;
      all.push_back(
          {written, powerOfTwo(static_cast<unsigned>(std::stoul((*it)[1].str())), lessOne), line});
      continue;
    }
    const std::size_t points =
        static_cast<std::size_t>(std::count(written.begin(), written.end(), '.'));
    if (points > 1) continue;  // a version
    all.push_back({written, canonicalFigure(written), line});
  }
  return all;
}

// The page split into what its tables show (every line between a
// "<!-- table: ... -->" marker and its "<!-- end table -->", the line
// naming the table's source included) and its prose: the rest, without
// fenced blocks, code spans (names and commands, which the names test
// reads), link targets and HTML comments. A marker left open is a fault:
// the rest of the page would pass for a table.
struct pageParts {
  std::vector<std::string> tables;
  std::vector<std::pair<std::size_t, std::string>> prose;  // line number, text
  std::vector<std::string> faults;
};

inline std::string withoutCode(const std::string& line) {
  static const std::regex code("`[^`]*`|\\]\\([^)]*\\)|<!--.*?-->");
  return std::regex_replace(line, code, " ");
}

inline pageParts splitPage(const std::vector<std::string>& lines) {
  static const std::regex start("^<!-- table: [a-z_]+ -->$");
  pageParts parts;
  bool inTable = false;
  bool fenced = false;
  std::size_t opened = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (inTable) {
      if (line == "<!-- end table -->") {
        inTable = false;
      } else if (std::regex_match(line, start)) {
        parts.faults.push_back("line " + std::to_string(i + 1) + ": a table opens inside the one " +
                               "opened on line " + std::to_string(opened));
      } else {
        parts.tables.push_back(line);
      }
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      fenced = !fenced;
      continue;
    }
    if (fenced) continue;
    if (std::regex_match(line, start)) {
      inTable = true;
      opened = i + 1;
      continue;
    }
    if (line == "<!-- end table -->") {
      parts.faults.push_back("line " + std::to_string(i + 1) + ": a table's end with no start");
      continue;
    }
    parts.prose.push_back({i + 1, withoutCode(line)});
  }
  if (inTable) {
    parts.faults.push_back("the table opened on line " + std::to_string(opened) +
                           " has no '<!-- end table -->'");
  }
  return parts;
}

// The figures a data file holds: every JSON number written without an
// exponent, and every figure inside a string value (a command, a date, a
// CPU), but not the values of `skippedKeys`, Google Benchmark's
// bookkeeping (its rows' indexes and counts), which are no measurement
// and, being small integers, would let almost any small figure pass.
inline std::set<std::string> dataFigures(const std::string& json,
                                         const std::set<std::string>& skippedKeys) {
  static const std::regex token(
      "\"((?:[^\"\\\\]|\\\\.)*)\"(\\s*:)?|-?([0-9]+(?:\\.[0-9]+)?)([eE][-+]?[0-9]+)?");
  static const std::regex inString("[0-9]+(?:\\.[0-9]+)?");
  std::set<std::string> figures;
  std::string key;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), token);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      if (m[2].matched) {
        key = m[1].str();
        continue;
      }
      const std::string text = m[1].str();
      if (skippedKeys.count(key) == 0) {
        for (auto s = std::sregex_iterator(text.begin(), text.end(), inString);
             s != std::sregex_iterator(); ++s)
          figures.insert(canonicalFigure(s->str()));
      }
      continue;
    }
    if (m[4].matched || skippedKeys.count(key) > 0) continue;
    figures.insert(canonicalFigure(m[3].str()));
  }
  return figures;
}

// Google Benchmark's keys whose values count or index rows.
inline const std::set<std::string>& benchmarkBookkeeping() {
  static const std::set<std::string> keys = {"family_index",     "per_family_instance_index",
                                             "repetition_index", "threads",
                                             "repetitions",      "iterations",
                                             "num_sharing",      "load_avg"};
  return keys;
}

// The prose's figures that no table shows and no data file holds, as
// "<line>: <figure as written>".
inline std::vector<std::string> unheldFigures(const pageParts& parts,
                                              const std::set<std::string>& data) {
  std::set<std::string> held = data;
  for (const std::string& line : parts.tables) {
    for (const proseFigure& f : figuresIn(line)) held.insert(f.value);
  }
  std::vector<std::string> unheld;
  for (const auto& [number, text] : parts.prose) {
    for (const proseFigure& f : figuresIn(text, number)) {
      if (held.count(f.value) == 0) unheld.push_back(std::to_string(number) + ": " + f.written);
    }
  }
  return unheld;
}

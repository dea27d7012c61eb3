#pragma once

// README.md and docs/*.md as the docs tests read them: lines, the figures
// in them, Markdown tables and code spans. Plain text handling, no
// Markdown parser: the tests look for the forms the docs state facts in.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "file_text.h"

struct document {
  std::string name;  // relative to the source directory
  std::vector<std::string> lines;
};

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// README.md and every docs/*.md; a document that cannot be read fails the
// test that asks for it.
inline std::vector<document> documents() {
  const std::filesystem::path root(SPANS_SOURCE_DIR);
  std::vector<std::string> names = {"README.md"};
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root / "docs", error)) {
    if (entry.path().extension() == ".md")
      names.push_back("docs/" + entry.path().filename().string());
  }
  EXPECT_FALSE(error) << "cannot list " << (root / "docs").string() << ": " << error.message();
  std::vector<document> docs;
  for (const std::string& name : names) {
    const std::optional<std::string> text = fileText((root / name).string());
    if (!text) {
      ADD_FAILURE() << "cannot read " << (root / name).string();
      continue;
    }
    docs.push_back({name, linesOf(*text)});
  }
  return docs;
}

inline const document& readme(const std::vector<document>& docs) {
  static const document none{"README.md (unread)", {}};
  return !docs.empty() && docs[0].name == "README.md" ? docs[0] : none;
}

// A figure as the docs write it, plain or in groups of three digits.
inline constexpr char kFigure[] = "([0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)";

inline std::uint64_t figureValue(std::string figure) {
  std::string digits;
  for (const char c : figure) {
    if (c != ',') digits += c;
  }
  return std::stoull(digits);
}

// One match of a pattern in the documents: its groups (group 0 the whole
// match; an empty one where a group took no part) and where it was found.
struct found {
  std::string where;  // "<document>:<line>"
  std::vector<std::string> group;
  std::vector<bool> took;  // whether each group took part
  std::string line;
};

inline std::vector<found> findAll(const std::vector<document>& docs, const std::string& pattern) {
  std::vector<found> all;
  const std::regex re(pattern);
  for (const document& doc : docs) {
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      const std::string& line = doc.lines[i];
      for (auto it = std::sregex_iterator(line.begin(), line.end(), re);
           it != std::sregex_iterator(); ++it) {
        found f{doc.name + ":" + std::to_string(i + 1), {}, {}, line};
        for (const auto& group : *it) {
          f.group.push_back(group.str());
          f.took.push_back(group.matched);
        }
        all.push_back(std::move(f));
      }
    }
  }
  return all;
}

inline std::size_t countIn(const std::vector<found>& all, const std::string& name) {
  std::size_t count = 0;
  for (const found& f : all) count += f.where.rfind(name + ":", 0) == 0 ? 1 : 0;
  return count;
}

// The cells of a Markdown table row, trimmed; nothing for a line that is
// not one.
inline std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  if (line.empty() || line[0] != '|') return cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      const auto first = cell.find_first_not_of(' ');
      const auto last = cell.find_last_not_of(' ');
      cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// The body rows of the first table whose header's first cell is `header`.
inline std::vector<std::vector<std::string>> tableRows(
    const document& doc, const std::string& header,
    std::vector<std::size_t>* lineNumbers = nullptr) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const std::vector<std::string> cells = cellsOf(doc.lines[i]);
    if (cells.empty() || cells[0] != header) continue;
    for (std::size_t j = i + 2; j < doc.lines.size(); ++j) {
      std::vector<std::string> row = cellsOf(doc.lines[j]);
      if (row.empty()) break;
      rows.push_back(std::move(row));
      if (lineNumbers != nullptr) lineNumbers->push_back(j + 1);
    }
    break;
  }
  return rows;
}

// The backticked texts of a cell.
inline std::vector<std::string> codeSpans(const std::string& cell) {
  std::vector<std::string> spans;
  for (std::size_t open = cell.find('`'); open != std::string::npos;) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    spans.push_back(cell.substr(open + 1, close - open - 1));
    open = cell.find('`', close + 1);
  }
  return spans;
}

// The docs' text as statements: each paragraph of prose joined into one
// line (a figure and the words that lead to it are often a line apart),
// each table cell behind its column's header ("<header> — <cell>", as a
// cell's meaning is in its header), and each line of a fenced block.
struct statement {
  std::string where;  // "<document>:<first line>"
  std::string text;
};

inline std::vector<statement> statementsOf(const document& doc) {
  std::vector<statement> all;
  std::string paragraph;
  std::size_t paragraphLine = 0;
  const auto endParagraph = [&] {
    if (!paragraph.empty()) all.push_back({doc.name + ":" + std::to_string(paragraphLine), paragraph});
    paragraph.clear();
  };
  std::vector<std::string> header;
  bool fenced = false;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const std::string& line = doc.lines[i];
    const std::string where = doc.name + ":" + std::to_string(i + 1);
    if (line.rfind("```", 0) == 0) {
      endParagraph();
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      all.push_back({where, line});
      continue;
    }
    const std::vector<std::string> cells = cellsOf(line);
    if (!cells.empty()) {
      endParagraph();
      const bool rule = line.find("---") != std::string::npos;
      const bool first = i == 0 || cellsOf(doc.lines[i - 1]).empty();
      if (first) {
        header = cells;
      } else if (!rule) {
        for (std::size_t k = 0; k < cells.size(); ++k) {
          all.push_back({where, (k < header.size() ? header[k] + " — " : "") + cells[k]});
        }
      }
      continue;
    }
    if (line.empty() || line[0] == '#') {
      endParagraph();
      if (!line.empty()) all.push_back({where, line});
      continue;
    }
    if (line.rfind("- ", 0) == 0 || line.rfind("* ", 0) == 0) endParagraph();  // a list item
    if (paragraph.empty()) paragraphLine = i + 1;
    paragraph += (paragraph.empty() ? "" : " ") + line;
  }
  endParagraph();
  return all;
}

#pragma once

// The source tree as the names test sees it: its files, each source file's
// comments and code apart, and what the build defines (targets, test
// labels and names, presets). Plain text handling: the forms looked for are
// the ones this tree writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "docs_text.h"
#include "file_text.h"

// One line of a source file, split into its code and its comment.
struct sourceLine {
  std::string code;
  std::string comment;
};

struct sourceFile {
  std::string name;  // relative to the source directory, with '/'
  std::vector<sourceLine> lines;
};

// A '*' in a pattern stands for any run of characters but '/'.
inline bool globMatches(const std::string& pattern, const std::string& text) {
  std::size_t p = 0, t = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string::npos && text[mark] != '/') {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

inline bool hashCommented(const std::string& name) {
  const std::string base = name.substr(name.rfind('/') + 1);
  return base == "CMakeLists.txt" || name == ".ci/run" || [&] {
    for (const char* ext : {".cmake", ".py", ".sh"}) {
      const std::string e(ext);
      if (base.size() > e.size() && base.compare(base.size() - e.size(), e.size(), e) == 0)
        return true;
    }
    return false;
  }();
}

inline bool cxxSource(const std::string& name) {
  for (const char* ext : {".h", ".cpp"}) {
    const std::string e(ext);
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

// Where a comment starts in a line, outside a string or character
// literal, or npos: at the first `opens(i)` there. In C++ a quote after a
// letter or digit is a digit separator (1'000), not a literal.
template <typename opensAt>
std::size_t commentStart(const std::string& line, bool cxx, opensAt opens) {
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      if (cxx && c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(line[i - 1])))
        continue;
      quote = c;
    } else if (opens(i)) {
      return i;
    }
  }
  return std::string::npos;
}

// C++'s "//".
inline std::size_t cxxCommentStart(const std::string& line) {
  return commentStart(line, true, [&](std::size_t i) {
    return line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/';
  });
}

// CMake's, shell's and Python's '#', at the start of the line or after a
// blank.
inline std::size_t hashCommentStart(const std::string& line) {
  return commentStart(line, false, [&](std::size_t i) {
    return line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t');
  });
}

inline std::vector<sourceLine> splitComments(const std::string& name, const std::string& text) {
  std::vector<sourceLine> lines;
  const bool python = name.size() > 3 && name.compare(name.size() - 3, 3, ".py") == 0;
  bool docstring = false;
  for (const std::string& line : linesOf(text)) {
    if (python) {
      // A docstring is the script's own prose: a comment.
      std::size_t quotes = 0;
      for (std::size_t at = line.find("\"\"\""); at != std::string::npos;
           at = line.find("\"\"\"", at + 3))
        ++quotes;
      if (docstring || quotes > 0) {
        lines.push_back({"", line});
        if (quotes % 2 == 1) docstring = !docstring;
        continue;
      }
    }
    const std::size_t start = cxxSource(name) ? cxxCommentStart(line) : hashCommentStart(line);
    if (start == std::string::npos) {
      lines.push_back({line, ""});
    } else if (line.compare(start, 2, "#!") == 0 && lines.empty()) {
      lines.push_back({"", ""});
    } else {
      lines.push_back({line.substr(0, start), line.substr(start)});
    }
  }
  return lines;
}

// A line of C++ with the contents of its string literals left out.
inline std::string withoutStrings(const std::string& line) {
  std::string out;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (inString && line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      inString = !inString;
      out += '"';
    } else if (!inString) {
      out += line[i];
    }
  }
  return out;
}

struct sourceTree {
  std::filesystem::path root;
  std::set<std::string> files;          // relative, '/'
  std::set<std::string> directories;    // relative, '/', no trailing '/'
  std::vector<sourceFile> sources;      // what the names test reads comments in
  std::string code;                     // every source's code, comments left out, and the presets
  std::set<std::string> systemHeaders;  // what the code includes in <angle brackets>
  std::set<std::string> generated;      // files the build writes (file(GENERATE OUTPUT ...))
  std::set<std::string> targets;
  std::set<std::string> labels;
  std::set<std::string> testNames;
  std::set<std::string> testPrefixes;                    // "input" of input.fill_full_size
  std::map<std::string, std::set<std::string>> presets;  // kind -> visible names
};

inline bool underBuildOutput(const std::string& relative) {
  const std::string top = relative.substr(0, relative.find('/'));
  return top.rfind("build", 0) == 0 || top == ".git" ||
         relative.find("__pycache__") != std::string::npos;
}

// The presets of each kind in CMakePresets.json but the hidden ones: the
// objects of each array, by brace depth.
inline std::map<std::string, std::set<std::string>> presetsOf(const std::string& json) {
  std::map<std::string, std::set<std::string>> presets;
  static const std::regex nameField("\"name\"\\s*:\\s*\"([^\"]+)\"");
  static const std::regex hiddenField("\"hidden\"\\s*:\\s*true");
  for (const char* kind : {"configurePresets", "buildPresets", "testPresets"}) {
    const std::size_t key = json.find(std::string("\"") + kind + "\"");
    if (key == std::string::npos) continue;
    std::size_t i = json.find('[', key);
    int depth = 0;
    std::size_t objectStart = 0;
    for (; i < json.size(); ++i) {
      const char c = json[i];
      if (c == '"') {  // skip strings, which may hold braces
        for (++i; i < json.size() && json[i] != '"'; ++i) {
          if (json[i] == '\\') ++i;
        }
        continue;
      }
      if (c == '{') {
        if (depth++ == 0) objectStart = i;
      } else if (c == '}') {
        if (--depth == 0) {
          const std::string object = json.substr(objectStart, i - objectStart + 1);
          std::smatch m;
          if (std::regex_search(object, m, nameField) && !std::regex_search(object, hiddenField))
            presets[kind].insert(m[1].str());
        }
      } else if (c == ']' && depth == 0) {
        break;
      }
    }
  }
  return presets;
}

inline bool isSourceForNames(const std::string& relative) {
  const std::string top = relative.substr(0, relative.find('/'));
  const std::string base = relative.substr(relative.rfind('/') + 1);
  if (relative == ".ci/run" || base == "CMakeLists.txt") return true;
  if (top != "src" && top != "tests" && top != "bench" && top != "scripts" && top != "cmake")
    return false;
  if (relative.rfind("tests/fuzz/corpus/", 0) == 0) return false;
  return cxxSource(relative) || hashCommented(relative);
}

inline sourceTree readSourceTree() {
  sourceTree tree;
  tree.root = std::filesystem::path(SPANS_SOURCE_DIR);
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(tree.root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string relative = it->path().lexically_relative(tree.root).generic_string();
    if (underBuildOutput(relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) {
      tree.directories.insert(relative);
    } else {
      tree.files.insert(relative);
    }
  }
  EXPECT_FALSE(error) << "cannot walk " << tree.root.string() << ": " << error.message();
  for (const std::string& name : tree.files) {
    if (!isSourceForNames(name)) continue;
    const std::optional<std::string> text = fileText((tree.root / name).string());
    if (!text) {
      ADD_FAILURE() << "cannot read " << name;
      continue;
    }
    sourceFile file{name, splitComments(name, *text)};
    // The names test's cases are stale names on purpose, in its strings:
    // there, a name is found in the code outside them.
    const bool namesTest = name == "tests/docs/docs_names_test.cpp";
    for (const sourceLine& line : file.lines)
      tree.code += (namesTest ? withoutStrings(line.code) : line.code) + "\n";
    tree.sources.push_back(std::move(file));
  }
  const std::optional<std::string> presets = fileText((tree.root / "CMakePresets.json").string());
  EXPECT_TRUE(presets) << "cannot read CMakePresets.json";
  if (presets) {
    tree.presets = presetsOf(*presets);
    tree.code += *presets;
  }
  static const std::regex target("add_(?:executable|library)\\(\\s*([A-Za-z0-9_.+-]+)");
  static const std::regex label("LABELS\\s+([A-Za-z0-9_]+)");
  static const std::regex testName("add_test\\(\\s*NAME\\s+([A-Za-z0-9_.${}-]+)");
  static const std::regex generatedOutput("OUTPUT\\s+\\S*/([A-Za-z0-9_.-]+\\.[A-Za-z]+)");
  static const std::regex programTest("spans_program_test\\(\\s*([A-Za-z0-9_]+)");
  for (const sourceFile& file : tree.sources) {
    const bool cmake = file.name.find("CMakeLists.txt") != std::string::npos ||
                       file.name.find(".cmake") != std::string::npos;
    if (!cmake) continue;
    for (const sourceLine& line : file.lines) {
      std::smatch m;
      if (std::regex_search(line.code, m, target)) tree.targets.insert(m[1].str());
      for (auto it = std::sregex_iterator(line.code.begin(), line.code.end(), label);
           it != std::sregex_iterator(); ++it)
        tree.labels.insert((*it)[1].str());
      if (std::regex_search(line.code, m, testName)) tree.testNames.insert(m[1].str());
      if (std::regex_search(line.code, m, generatedOutput)) tree.generated.insert(m[1].str());
      if (std::regex_search(line.code, m, programTest) && m[1].str() != "name")
        tree.testNames.insert("program." + m[1].str());
    }
  }
  static const std::regex systemInclude("#\\s*include\\s*<([^>]+)>");
  for (auto it = std::sregex_iterator(tree.code.begin(), tree.code.end(), systemInclude);
       it != std::sregex_iterator(); ++it)
    tree.systemHeaders.insert((*it)[1].str());
  for (const std::string& name : tree.testNames) {
    if (name.find('.') != std::string::npos)
      tree.testPrefixes.insert(name.substr(0, name.find('.')));
  }
  return tree;
}

inline bool containsWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const auto isWordChar = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    const bool before = at == 0 || !isWordChar(text[at - 1]);
    const bool after = at + word.size() >= text.size() || !isWordChar(text[at + word.size()]);
    if (before && after) return true;
  }
  return false;
}

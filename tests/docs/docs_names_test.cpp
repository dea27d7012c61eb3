// Every name the docs and the comments point a reader to must be there: a
// path or file (on disk), an option (SPANS_*, used by the build or the
// code), a preset (in CMakePresets.json), a test label or test name (in
// the tests' CMake files), a target (add_executable), and a function or
// other identifier in backticks (in the sources' code, comments left out,
// so that a name that lives on only in prose is caught). The README and
// docs/*.md are read whole; in the sources, the comments are read for the
// files, options, presets and labels they name, and for the functions and
// variables too.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "case_name.h"
#include "docs_text.h"
#include "source_tree.h"

namespace {

const sourceTree& tree() {
  static const sourceTree t = readSourceTree();
  return t;
}

// How many names the checks looked up, so that a test can see that its
// patterns still find the names there are.
std::size_t& namesLookedUp() {
  static std::size_t count = 0;
  return count;
}

// The folders a path in the prose may start from: the tree's own top
// folders, and the layers and test folders a path is written relative to
// ("driver/checksum.h" from src/, "support/" from tests/).
bool knownFirstFolder(const std::string& first) {
  if (first.rfind("build", 0) == 0) return true;
  for (const std::string& dir : tree().directories) {
    if (dir.substr(dir.rfind('/') + 1) == first) return true;
  }
  return false;
}

bool anyFileMatches(const std::string& pattern, bool wholePath) {
  for (const std::string& file : tree().files) {
    const std::string name = wholePath ? file : file.substr(file.rfind('/') + 1);
    if (globMatches(pattern, name)) return true;
  }
  if (wholePath) {
    for (const std::string& dir : tree().directories) {
      if (globMatches(pattern, dir)) return true;
    }
  }
  return false;
}

std::string withoutExe(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0
             ? name.substr(0, name.size() - 4)
             : name;
}

// A path in a build directory: build*/ then folders that mirror the source
// tree, ending in a folder or a target ("build/bench/spans_bench").
bool buildPathExists(const std::string& path) {
  std::string rest =
      path.substr(path.find('/') == std::string::npos ? path.size() : path.find('/') + 1);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty()) return true;
  const std::size_t slash = rest.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : rest.substr(0, slash);
  const std::string last = rest.substr(slash == std::string::npos ? 0 : slash + 1);
  if (!dir.empty() && tree().directories.count(dir) == 0) return false;
  return tree().directories.count(rest) > 0 || tree().targets.count(withoutExe(last)) > 0;
}

// Whether a path names something in the tree, read from `fromDir` (the
// folder of the file that names it), the top, or a layer's include root.
bool pathExists(std::string path, const std::string& fromDir) {
  ++namesLookedUp();
  if (path.rfind("./", 0) == 0) path = path.substr(2);
  const std::string first = path.substr(0, path.find('/'));
  if (first.rfind("build", 0) == 0) return buildPathExists(path);
  if (!path.empty() && path.back() == '/') path.pop_back();
  const bool glob = path.find('*') != std::string::npos;
  if (path.find('/') == std::string::npos) {
    if (anyFileMatches(path, false)) return true;
    for (const std::string& dir : tree().directories) {
      if (globMatches(path, dir.substr(dir.rfind('/') + 1))) return true;
    }
    return false;
  }
  for (const std::string& base : {fromDir, std::string(""), std::string("src"),
                                  std::string("tests"), std::string("tests/support")}) {
    const std::string candidate = base.empty() ? path : base + "/" + path;
    const std::string normal = std::filesystem::path(candidate).lexically_normal().generic_string();
    if (glob ? anyFileMatches(normal, true)
             : tree().files.count(normal) > 0 || tree().directories.count(normal) > 0)
      return true;
  }
  // A target in the build's own folders: "bench/store-limit.exe" from a
  // build directory.
  return buildPathExists("build/" + path);
}

// File names in text: a path with a folder the tree knows, or a name with
// one of the tree's extensions. Not those in <angle brackets> (system
// headers) or after a '/' or '.' (part of a longer path or a URL).
std::vector<std::string> fileNamesIn(const std::string& text) {
  static const std::regex name(
      "(^|[^A-Za-z0-9_./<$-])((?:\\.?[A-Za-z0-9_*+-]+/)+(?:[A-Za-z0-9_*.+-]*[A-Za-z0-9_*])?/?|"
      "[A-Za-z0-9_*+-]+\\.(?:h|cpp|cmake|json|md|py|sh|txt|png|dict))(?![A-Za-z0-9_(])");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator();
       ++it) {
    std::string found = (*it)[2].str();
    while (!found.empty() && found.back() == '.') found.pop_back();
    const std::string first = found.substr(0, found.find('/'));
    if (found.find('/') != std::string::npos && !knownFirstFolder(first == "." ? "" : first) &&
        first != ".ci")
      continue;
    names.push_back(found);
  }
  return names;
}

void checkOptions(const std::string& text, std::vector<std::string>& faults) {
  static const std::regex option("\\bSPANS_[A-Z0-9_]*[A-Z0-9]\\b");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    ++namesLookedUp();
    if (!containsWord(tree().code, it->str())) faults.push_back("no option " + it->str());
  }
}

bool isPreset(const std::string& kind, const std::string& name) {
  ++namesLookedUp();
  const auto found = tree().presets.find(kind);
  return found != tree().presets.end() && found->second.count(name) > 0;
}

bool isAnyPreset(const std::string& name) {
  return isPreset("configurePresets", name) || isPreset("testPresets", name) ||
         isPreset("buildPresets", name);
}

// Presets, labels and targets a command line names.
void checkCommand(const std::string& text, std::vector<std::string>& faults) {
  // Preset names are in lower case; "--preset P" is a placeholder.
  static const std::regex buildPreset("cmake +--build +--preset[ =]([a-z][a-z0-9_-]*)");
  static const std::regex configurePreset("cmake +--preset[ =]([a-z][a-z0-9_-]*)");
  static const std::regex testPreset("ctest +(?:[^|&;]* )?--preset[ =]([a-z][a-z0-9_-]*)");
  static const std::regex label("ctest +(?:[^|&;]* )?(?:-L|--label-regex) +([A-Za-z0-9_]+)\\b");
  static const std::regex target("--target +((?:[A-Za-z0-9_.-]+ *)+)");
  std::smatch m;
  const struct {
    const std::regex& pattern;
    const char* kind;
    const char* fault;
  } presetForms[] = {{buildPreset, "buildPresets", "no build preset "},
                     {configurePreset, "configurePresets", "no configure preset "},
                     {testPreset, "testPresets", "no test preset "}};
  for (const auto& form : presetForms) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), form.pattern);
         it != std::sregex_iterator(); ++it)
      if (!isPreset(form.kind, (*it)[1].str())) faults.push_back(form.fault + (*it)[1].str());
  }
  for (auto it = std::sregex_iterator(text.begin(), text.end(), label);
       it != std::sregex_iterator(); ++it)
    if (tree().labels.count((*it)[1].str()) == 0)
      faults.push_back("no test label " + (*it)[1].str());
  if (std::regex_search(text, m, target)) {
    std::string names = m[1].str();
    static const std::regex word("[A-Za-z0-9_.-]+");
    for (auto it = std::sregex_iterator(names.begin(), names.end(), word);
         it != std::sregex_iterator(); ++it)
      if (tree().targets.count(it->str()) == 0) faults.push_back("no target " + it->str());
  }
}

// One backticked span of the docs. `around` is the text just before and
// after it, for "the `x` preset".
void checkSpan(const std::string& span, const std::string& before, const std::string& after,
               const std::string& fromDir, std::vector<std::string>& faults) {
  static const std::regex identifier(
      "[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)*(?:\\(\\))?");
  static const std::regex hyphenated("[A-Za-z0-9_]+(?:-[A-Za-z0-9_]+)+");
  static const std::regex revision("[0-9a-f]{7,40}");
  static const std::regex testName("([a-z0-9_]+)\\.([a-z0-9_]+)");
  if (span.rfind("SPANS_", 0) == 0) return;  // an option: checkOptions reads the whole line
  if (after.rfind(" preset", 0) == 0 ||
      (before.size() >= 7 && before.compare(before.size() - 7, 7, "preset ") == 0)) {
    if (!isAnyPreset(span)) faults.push_back("no preset " + span);
    return;
  }
  if (span.find(' ') != std::string::npos) {
    checkCommand(span, faults);
    for (const std::string& name : fileNamesIn(span))
      if (!pathExists(name, fromDir)) faults.push_back("no file " + name);
    return;
  }
  if (span.empty() || span[0] == '/' || span[0] == '-') return;  // a system path, a flag
  std::smatch m;
  if (span.rfind("BM_", 0) == 0) {
    const std::string family = span.substr(0, span.find_first_of("/<*"));
    if (!containsWord(tree().code, family)) faults.push_back("no benchmark " + family);
    return;
  }
  if (span.find('/') != std::string::npos || !fileNamesIn(span).empty()) {
    for (const std::string& name : fileNamesIn(span))
      if (!pathExists(name, fromDir)) faults.push_back("no file " + name);
    return;
  }
  if (std::regex_match(span, m, testName) && tree().testPrefixes.count(m[1].str()) > 0) {
    if (tree().testNames.count(span) == 0) faults.push_back("no test " + span);
    return;
  }
  if (span.find('*') != std::string::npos) {
    if (!anyFileMatches(span, false)) faults.push_back("no file like " + span);
    return;
  }
  if (std::regex_match(span, revision) && span.find_first_of("0123456789") != std::string::npos)
    return;  // a revision
  if (std::regex_match(span, hyphenated)) {
    if (!isAnyPreset(span) && tree().targets.count(withoutExe(span)) == 0 &&
        tree().code.find(span) == std::string::npos)
      faults.push_back("no preset, target or name " + span);
    return;
  }
  if (std::regex_match(span, identifier)) {
    std::string name = span;
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0)
      name = name.substr(0, name.size() - 2);
    for (std::size_t from = 0; from <= name.size();) {
      const std::size_t to = std::min(name.find("::", from), name.size());
      const std::string part = name.substr(from, to - from);
      ++namesLookedUp();
      if (!containsWord(tree().code, part)) faults.push_back("no identifier " + part);
      from = to + 2;
    }
  }
}

// The names a document states: link targets, backticked spans, commands
// in fenced blocks, options anywhere, and the first column of the preset,
// label and option tables.
std::vector<std::string> documentFaults(const document& doc) {
  std::vector<std::string> faults;
  const std::string fromDir =
      doc.name.find('/') == std::string::npos ? "" : doc.name.substr(0, doc.name.rfind('/'));
  static const std::regex link("\\]\\(([^)#\\s]*)(?:#[^)]*)?\\)");
  bool fenced = false;
  std::string tableKind;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const std::string& line = doc.lines[i];
    const std::string where = doc.name + ":" + std::to_string(i + 1) + ": ";
    std::vector<std::string> found;
    if (line.rfind("```", 0) == 0) {
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      checkCommand(line, found);
      checkOptions(line, found);
      for (const std::string& name : fileNamesIn(line))
        if (!pathExists(name, "")) found.push_back("no file " + name);
    } else {
      checkOptions(line, found);
      for (auto it = std::sregex_iterator(line.begin(), line.end(), link);
           it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1].str();
        if (target.empty() || target.find("://") != std::string::npos) continue;
        if (!pathExists(target, fromDir) &&
            !pathExists(
                std::filesystem::path(fromDir + "/" + target).lexically_normal().generic_string(),
                ""))
          found.push_back("no file " + target);
      }
      for (std::size_t open = line.find('`'); open != std::string::npos;) {
        const std::size_t close = line.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string span = line.substr(open + 1, close - open - 1);
        std::vector<std::string> spanFaults;
        checkSpan(span, line.substr(0, open), line.substr(close + 1), fromDir, spanFaults);
        for (std::string& f : spanFaults) found.push_back(f);
        open = line.find('`', close + 1);
      }
      const std::vector<std::string> cells = cellsOf(line);
      if (cells.empty()) {
        tableKind.clear();
      } else if (i == 0 || cellsOf(doc.lines[i - 1]).empty()) {
        tableKind = cells[0];
      } else if (line.find("---") == std::string::npos) {
        const std::vector<std::string> spans = codeSpans(cells[0]);
        if (!spans.empty() && tableKind == "Preset" && !isPreset("configurePresets", spans[0]))
          found.push_back("no configure preset " + spans[0]);
        if (!spans.empty() && tableKind == "Label" && tree().labels.count(spans[0]) == 0)
          found.push_back("no test label " + spans[0]);
      }
    }
    for (const std::string& f : found) faults.push_back(where + f);
  }
  return faults;
}

// Function and variable names in a comment: words in lower camel case
// (runBytesNeeded, kMaxPrefaultWorkers) and words called (fillRandom()), but
// not file names (bigBlock_posix.cpp) or the one such word of English here.
void checkCommentIdentifiers(const std::string& comment, std::vector<std::string>& faults) {
  static const std::regex name(
      "(^|[^A-Za-z0-9_.])([a-z][a-z0-9]*[A-Z][A-Za-z0-9_]*|[A-Za-z_][A-Za-z0-9_]*(?=\\(\\)))"
      "(?![A-Za-z0-9_]|\\.[A-Za-z])");
  for (auto it = std::sregex_iterator(comment.begin(), comment.end(), name);
       it != std::sregex_iterator(); ++it) {
    const std::string word = (*it)[2].str();
    if (word == "macOS") continue;
    ++namesLookedUp();
    if (!containsWord(tree().code, word)) faults.push_back("no identifier " + word);
  }
}

// The files, options, presets and labels a source file's comments name,
// and its functions and variables.
std::vector<std::string> commentFaults(const sourceFile& file) {
  std::vector<std::string> faults;
  const std::string fromDir =
      file.name.find('/') == std::string::npos ? "" : file.name.substr(0, file.name.rfind('/'));
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& comment = file.lines[i].comment;
    if (comment.empty()) continue;
    std::vector<std::string> found;
    for (const std::string& name : fileNamesIn(comment))
      if (!pathExists(name, fromDir) && tree().systemHeaders.count(name) == 0 &&
          tree().generated.count(name) == 0)
        found.push_back("no file " + name);
    checkOptions(comment, found);
    checkCommand(comment, found);
    checkCommentIdentifiers(comment, found);
    for (const std::string& f : found)
      faults.push_back(file.name + ":" + std::to_string(i + 1) + ": " + f + "   (" + comment + ")");
  }
  return faults;
}

TEST(DocsNames, TheDocsNameWhatExists) {
  const std::vector<document> docs = documents();
  ASSERT_FALSE(docs.empty());
  const std::size_t before = namesLookedUp();
  for (const document& doc : docs) {
    for (const std::string& f : documentFaults(doc)) ADD_FAILURE() << f;
  }
  EXPECT_GT(namesLookedUp() - before, 200u) << "the docs' names are no longer found";
}

TEST(DocsNames, CommentsNameFilesThatExist) {
  ASSERT_GT(tree().sources.size(), 50u) << "the source tree was not read";
  const std::size_t before = namesLookedUp();
  for (const sourceFile& file : tree().sources) {
    for (const std::string& f : commentFaults(file)) ADD_FAILURE() << f;
  }
  EXPECT_GT(namesLookedUp() - before, 100u) << "the comments' names are no longer found";
}

// What the checks take and refuse, on this tree: each case one line of a
// document or one comment line of a source in tests/driver/.
struct NameCase {
  const char* name;
  const char* line;
  bool comment;  // read as a comment in tests/driver/, else as README text
  bool accepted;
};

class DocsNamesCase : public testing::TestWithParam<NameCase> {};

TEST_P(DocsNamesCase, IsJudgedByTheTree) {
  const NameCase& c = GetParam();
  std::vector<std::string> faults;
  if (c.comment) {
    faults = commentFaults({"tests/driver/example.cpp", {{"", c.line}}});
  } else {
    faults = documentFaults({"README.md", {c.line}});
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  if (c.accepted) {
    EXPECT_EQ(all, "") << c.line;
  } else {
    EXPECT_NE(all, "") << "taken, but names nothing there: " << c.line;
  }
}

const NameCase kNameCases[] = {
    {"Header", "see [src/driver/checksum.h](src/driver/checksum.h)", false, true},
    {"StaleHeader", "see [src/driver/checksums.h](src/driver/checksums.h)", false, false},
    {"SpanPath", "the unit test `tests/docs/docs_statuses_test.cpp`", false, true},
    {"StaleSpanPath", "the unit test `tests/docs/statuses_test.cpp`", false, false},
    {"TestPreset", "`ctest --preset unit` runs the unit tests", false, true},
    {"StaleTestPreset", "`ctest --preset units` runs the unit tests", false, false},
    {"BuildPreset", "`cmake --build --preset portable`", false, true},
    {"ConfigurePresetOnlyForTests", "`cmake --preset unit`", false, false},
    {"NamedPreset", "the `portable` preset", false, true},
    {"StaleNamedPreset", "the `native` preset", false, false},
    {"Label", "`ctest --preset release -L exhaustive`", false, true},
    {"StaleLabel", "`ctest --preset release -L slow`", false, false},
    {"Option", "built with SPANS_NATIVE=OFF", false, true},
    {"StaleOption", "built with SPANS_NATIVE_CPU=OFF", false, false},
    {"Function", "`runBenchmark` and `finishRun()`", false, true},
    {"StaleFunction", "`runTheBenchmark`", false, false},
    {"QualifiedName", "`spans::runBytesNeeded`", false, true},
    {"Target", "`store-limit` and `fill-timing`", false, true},
    {"StaleTarget", "`store-limits`", false, false},
    {"BuildPath", "`build/bench/spans_bench`", false, true},
    {"StaleBuildPath", "`build/bench/span_bench`", false, false},
    {"Glob", "`pageBytes_*` and `lanes*.cpp`", false, true},
    {"StaleGlob", "`pageSize_*`", false, false},
    {"TestName", "the test `input.fill_full_size`", false, true},
    {"StaleTestName", "the test `input.fill_whole`", false, false},
    {"SystemPath", "`/proc/meminfo` and `/dev/full`", false, true},
    {"CommentFile", "// exitStatus.cpp gives each its status", true, true},
    {"CommentIncludeRootPath", "// from messages/exitStatuses.h", true, true},
    {"CommentFileBesideIt", "// the body of laneFile.h", true, true},
    {"CommentStaleFile", "// exitStatuses.cpp gives each its status", true, false},
    {"CommentStalePath", "// see tests/helpers/scratch_stream.h", true, false},
    {"CommentSystemHeader", "// ::timespec from <time.h>", true, true},
    {"CommentIncludedHeader", "// psapi.h needs what windows.h declares", true, true},
    {"CommentHeaderNotIncluded", "// tlhelp32.h declares it", true, false},
    {"CommentStaleLabel", "// opt-in (ctest -L slow)", true, false},
    {"CommentStaleOption", "// unless SPANS_QUICK is on", true, false},
    {"CommentFunction", "// as runBytesNeeded gives, and fillRandom() writes", true, true},
    {"CommentStaleFunction", "// as runBytesWanted gives", true, false},
    {"CommentStaleCall", "// what fillRandoms() writes", true, false},
    {"CommentFileNotIdentifier", "// bigBlock_posix.cpp and macOS", true, true},
};

INSTANTIATE_TEST_SUITE_P(Names, DocsNamesCase, testing::ValuesIn(kNameCases), byCaseName());

}  // namespace

#pragma once

// Statements of memory in the docs' text, in any unit and precision
// ("17.45 GB", "16.25 GiB", "17,448,304,632 bytes", "16640 MiB",
// "17.4 billion bytes", digits grouped by commas or spaces), judged
// against what the run needs. A figure is a statement of the need when a
// need word leads to it ("needs", "needed", "requires", "asks for") or
// when it lies within a tenth of the need, where any other figure could
// only be mistaken for it. Such a figure must be the need rounded to the
// precision it is written in, and at that precision it must also tell the
// need from the two arrays alone: "16 GiB" or "17 GB" rounds the need and
// the arrays alike, and a reader with that much free is refused. Near the
// need, a figure may instead be of the two arrays (its text says "arrays"
// and it is theirs at its precision) or a measured peak ("resident").

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

struct memoryFigure {
  std::string text;        // as written, unit included
  std::uint64_t written;   // its digits, the point and separators dropped
  int decimals;            // digits after the point
  std::uint64_t unit;      // bytes per unit
  bool needWord;           // a need word leads to it, or "needed" follows
  std::string context;     // its clause: the text around it up to a clause's
                           // end (". ", "; ", ": ") or another figure
};

// Bytes per unit, the unit as written ("GB", "gigabytes"); 0 for none.
inline std::uint64_t memoryUnitBytes(std::string unit) {
  if (unit.size() > 1 && unit.back() == 's') unit.pop_back();
  const std::uint64_t k = 1000;
  if (unit == "B" || unit == "byte") return 1;
  if (unit == "kB" || unit == "KB" || unit == "kilobyte") return k;
  if (unit == "MB" || unit == "megabyte") return k * k;
  if (unit == "GB" || unit == "gigabyte") return k * k * k;
  if (unit == "TB" || unit == "terabyte") return k * k * k * k;
  if (unit == "KiB" || unit == "kibibyte") return std::uint64_t{1} << 10;
  if (unit == "MiB" || unit == "mebibyte") return std::uint64_t{1} << 20;
  if (unit == "GiB" || unit == "gibibyte") return std::uint64_t{1} << 30;
  if (unit == "TiB" || unit == "tebibyte") return std::uint64_t{1} << 40;
  return 0;
}

// A count word before the unit ("17.4 billion bytes").
inline std::uint64_t countWordValue(const std::string& word) {
  if (word == "thousand") return 1000;
  if (word == "million") return 1000 * 1000;
  if (word == "billion") return std::uint64_t{1000} * 1000 * 1000;
  return 1;
}

inline std::vector<memoryFigure> memoryFigures(const std::string& text) {
  static const std::regex figure(
      "([0-9]{1,3}(?:(?:,| |\xC2\xA0|\xE2\x80\x89)[0-9]{3})+|[0-9]+)(?:\\.([0-9]+))?"
      "(?: |\xC2\xA0|\xE2\x80\x89)?"
      "(?:(thousand|million|billion) )?"
      "(bytes?|B|kB|KB|KiB|MB|MiB|GB|GiB|TB|TiB|(?:kilo|mega|giga|tera|kibi|mebi|gibi|tebi)bytes?)"
      "(?![A-Za-z0-9_])");
  static const std::regex needWord("\\b(needs?|requires?|asks? for)\\b");
  static const std::regex sentenceEnd("[.;:] |\\. *$");
  struct place {
    std::size_t start, end;
  };
  std::vector<memoryFigure> figures;
  std::vector<place> places;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), figure);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    std::string digits;
    for (const char c : m[1].str()) {
      if (c >= '0' && c <= '9') digits += c;  // group separators dropped
    }
    const std::string fraction = m[2].matched ? m[2].str() : "";
    if (digits.size() + fraction.size() > 18) continue;  // no memory figure is that long
    figures.push_back({m[0].str(), std::stoull(digits + fraction),
                       static_cast<int>(fraction.size()),
                       memoryUnitBytes(m[4].str()) * countWordValue(m[3].str()), false, ""});
    places.push_back({static_cast<std::size_t>(m.position(0)),
                      static_cast<std::size_t>(m.position(0) + m.length(0))});
  }
  for (std::size_t k = 0; k < figures.size(); ++k) {
    const std::size_t from = k == 0 ? 0 : places[k - 1].end;
    const std::size_t to = k + 1 < figures.size() ? places[k + 1].start : text.size();
    std::size_t clauseFrom = from;
    for (std::size_t p = from; p + 1 < places[k].start; ++p) {
      if ((text[p] == '.' || text[p] == ';' || text[p] == ':') && text[p + 1] == ' ') clauseFrom = p + 2;
    }
    std::size_t clauseTo = places[k].end;
    while (clauseTo < to && !((text[clauseTo] == '.' || text[clauseTo] == ';' ||
                               text[clauseTo] == ':') &&
                              (clauseTo + 1 == text.size() || text[clauseTo + 1] == ' '))) {
      ++clauseTo;
    }
    figures[k].context = text.substr(clauseFrom, clauseTo - clauseFrom);
    // A need word between the previous figure and this one, with no end of
    // a sentence or clause between the word and the figure.
    const std::string before = text.substr(from, places[k].start - from);
    std::size_t lastWordEnd = std::string::npos;
    for (auto it = std::sregex_iterator(before.begin(), before.end(), needWord);
         it != std::sregex_iterator(); ++it) {
      lastWordEnd = static_cast<std::size_t>(it->position(0) + it->length(0));
    }
    const bool led = lastWordEnd != std::string::npos &&
                     !std::regex_search(before.substr(lastWordEnd), sentenceEnd);
    const bool followed = text.compare(places[k].end, 7, " needed") == 0;
    figures[k].needWord = led || followed;
  }
  return figures;
}

// `bytes` in `unit`, rounded half up to `decimals` digits after the point,
// as digits without the point. Exact in 64 bits for any byte count below
// 2^63 / 10^7 (about 900 TB) and decimals up to 6.
inline std::uint64_t roundedDigits(std::uint64_t bytes, std::uint64_t unit, int decimals) {
  std::uint64_t scaled = bytes;
  for (int k = 0; k < decimals; ++k) scaled *= 10;
  return (2 * scaled + unit) / (2 * unit);
}

// Why the figure misstates the need, or "" when it does not (or is not a
// statement of the need).
inline std::string memoryFigureFault(const memoryFigure& f, std::uint64_t need,
                                     std::uint64_t arrays) {
  if (f.unit == 0 || f.decimals > 6) return "";
  const double bytes = static_cast<double>(f.written) * static_cast<double>(f.unit) /
                       [&] {
                         double p = 1;
                         for (int k = 0; k < f.decimals; ++k) p *= 10;
                         return p;
                       }();
  const bool near = bytes > static_cast<double>(need) / 1.1 &&
                    bytes < static_cast<double>(need) * 1.1;
  if (!f.needWord && !near) return "";
  const std::uint64_t needDigits = roundedDigits(need, f.unit, f.decimals);
  const std::uint64_t arrayDigits = roundedDigits(arrays, f.unit, f.decimals);
  if (f.written == needDigits && arrayDigits != needDigits) return "";
  if (!f.needWord) {
    if (f.context.find("arrays") != std::string::npos && f.written == arrayDigits) return "";
    if (f.context.find("resident") != std::string::npos) return "";
  }
  if (f.written == needDigits) {
    return "\"" + f.text + "\" is as true of the two arrays alone (" + std::to_string(arrays) +
           " bytes) as of the need (" + std::to_string(need) + " bytes): write more digits";
  }
  return "\"" + f.text + "\" is not the run's need, " + std::to_string(need) +
         " bytes, at the precision written";
}

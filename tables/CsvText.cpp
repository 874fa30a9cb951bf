/*
 * Parses table text into a header and keyed rows. Markers turn into line breaks first, then quoted
 * sections lose their quotes and have their commas and breaks replaced, and only then is the text
 * cut into lines and cells; cutting earlier would split quoted cells. Each working character
 * carries its offset in the input, which Parse turns back into a line number for rows and errors.
 */
#include "tables/CsvText.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace unpark {
namespace {

// The working text keeps, for every character, where it came from in the file, so that errors
// can name the file's own line after markers and quoted sections changed the text's shape.
struct Tracked {
  std::string s;
  // Parallel to s, one offset per character; add through Push so the two stay equally long.
  std::vector<uint32_t> from;
  void Push(char c, uint32_t o) {
    s.push_back(c);
    from.push_back(o);
  }
};

Tracked ReplaceNewlineMarkers(std::string_view text) {
  static constexpr std::string_view kMarker = "[Newline]";
  Tracked t;
  t.s.reserve(text.size());
  t.from.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '[' && text.substr(i, kMarker.size()) == kMarker) {
      // The whole marker becomes one character that keeps the offset of its opening bracket.
      t.Push('\n', static_cast<uint32_t>(i));
      i += kMarker.size();
    } else {
      t.Push(text[i], static_cast<uint32_t>(i));
      ++i;
    }
  }
  return t;
}

// A quote, at least one character of any kind, up to the nearest following quote; found on the
// text as it stands before any section is replaced.
std::vector<std::string> FindQuotedSections(const std::string& s) {
  std::vector<std::string> found;
  size_t i = 0;
  while (true) {
    size_t p = s.find('"', i);
    if (p == std::string::npos || p + 2 > s.size()) break;
    // Searching from p + 2 makes the character after the opening quote content, even if it is a
    // quote itself. An opening quote without a partner ends the search.
    size_t q = s.find('"', p + 2);
    if (q == std::string::npos) break;
    found.emplace_back(s.substr(p, q - p + 1));
    i = q + 1;
  }
  return found;
}

// Every occurrence of `section` (left to right, not overlapping) gives way to its text without
// the quotes, commas and line breaks turned into markers.
void NeutraliseEverywhere(Tracked& t, const std::string& section) {
  static constexpr std::string_view kComma = "[comma]", kNewline = "[newline]";
  size_t at = t.s.find(section);
  if (at == std::string::npos) return;
  Tracked out;
  out.s.reserve(t.s.size());
  out.from.reserve(t.s.size());
  size_t copied = 0;
  while (at != std::string::npos) {
    for (size_t k = copied; k < at; ++k) out.Push(t.s[k], t.from[k]);
    for (size_t k = at + 1; k + 1 < at + section.size(); ++k) {
      char c = t.s[k];
      std::string_view marker = c == ',' ? kComma : c == '\n' ? kNewline : std::string_view();
      if (marker.empty()) {
        out.Push(c, t.from[k]);
      } else {
        // Every character of the marker gets the offset of the comma or break it stands for, so
        // line lookups still work.
        for (char m : marker) out.Push(m, t.from[k]);
      }
    }
    copied = at + section.size();
    at = t.s.find(section, copied);
  }
  for (size_t k = copied; k < t.s.size(); ++k) out.Push(t.s[k], t.from[k]);
  t = std::move(out);
}

// Gives at least one cell even for an empty line, which lets Parse read cells[0] unchecked;
// "a,,b," gives a, empty, b, empty.
std::vector<std::string> SplitCells(std::string_view line) {
  std::vector<std::string> cells;
  size_t i = 0;
  while (true) {
    size_t j = line.find(',', i);
    std::string_view piece = line.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    cells.emplace_back(CsvText::Trim(piece));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  return cells;
}

}  // namespace

std::string_view CsvText::Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  return s.substr(b, e - b);
}

int CsvFile::ColumnIndex(std::string_view column) const {
  // Counts down so that the last of several equal names wins; testing before the decrement stops
  // the unsigned index at 0.
  for (size_t j = header.size(); j-- > 0;)
    if (header[j] == column) return static_cast<int>(j);
  return -1;
}

const std::string* CsvFile::Cell(const CsvRow& row, std::string_view column) const {
  int j = ColumnIndex(column);
  if (j < 0 || static_cast<size_t>(j) >= row.cells.size()) return nullptr;
  // Points into the row, so it is valid only while the row's cells are unchanged.
  return &row.cells[static_cast<size_t>(j)];
}

std::optional<LoadError> CsvText::Parse(std::string_view text, const std::string& file, CsvFile& out) {
  out = CsvFile{};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark is not text

  Tracked t = ReplaceNewlineMarkers(text);
  std::unordered_set<std::string> done;
  // One call replaces all copies of a section, so a repeated section is handled once.
  for (const std::string& section : FindQuotedSections(t.s))
    if (done.insert(section).second) NeutraliseEverywhere(t, section);

  // Taken from the input, not from the working text, where markers have added breaks.
  std::vector<size_t> lineStarts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') lineStarts.push_back(i + 1);
  auto lineOf = [&](uint32_t offset) {
    return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
  };

  int logical = 0;
  size_t i = 0;
  while (i <= t.s.size()) {
    size_t j = t.s.find('\n', i);
    if (j == std::string::npos) j = t.s.size();
    std::string_view line(t.s.data() + i, j - i);
    if (!line.empty()) {
      int fileLine = lineOf(t.from[i]);
      // logical counts only non-empty lines, so the first is passed over and the second is the
      // header. A text with fewer than three gives no rows and no error.
      if (logical == 1) {
        out.header = SplitCells(line);
        out.headerLine = fileLine;
      } else if (logical > 1) {
        std::vector<std::string> cells = SplitCells(line);
        // A row with an empty first cell has no key and is skipped without an error, even when it
        // is too long.
        if (!cells[0].empty()) {
          if (cells.size() > out.header.size()) {
            // The column named is the first one too many: a row of 5 cells under a header of 3
            // reports column 4.
            return LoadError{file, fileLine, static_cast<int>(out.header.size()) + 1, "",
                             "row has " + std::to_string(cells.size()) + " cells, the header only " +
                                 std::to_string(out.header.size())};
          }
          // Copied because cells is moved into the row before key is needed again for
          // replacedRows.
          std::string key = cells[0];
          if (!out.rows.Put(key, CsvRow{fileLine, std::move(cells)})) out.replacedRows.emplace_back(key, fileLine);
        }
      }
      ++logical;
    }
    i = j + 1;
  }
  return std::nullopt;
}

}  // namespace unpark

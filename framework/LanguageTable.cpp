/*
 * Turns comma-separated text into a table of texts by key and language. ReadRows splits the text
 * into cells and notes the line each row starts on; Parse then checks the header and rows and uses
 * those lines in its errors. The first fault ends the parse with no table, so a returned table has
 * unique keys, unique languages and a text for each pair. Find relies on that and needs no range
 * check.
 */
#include "framework/LanguageTable.h"

#include <algorithm>
#include <utility>

namespace unpark {

std::optional<std::vector<std::vector<std::string>>> LanguageTable::ReadRows(std::string_view text,
                                                                             std::string* error,
                                                                             std::vector<int>* lines) {
  auto fail = [&](int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark is no text

  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  int line = 1;
  int rowLine = 1;
  size_t i = 0;
  const size_t n = text.size();
  // Tells a blank line from a row of one quoted empty cell: both give a single empty cell, but
  // only the quoted one is kept.
  bool rowHasContent = false;

  auto endRow = [&]() {
    row.push_back(std::move(cell));
    cell.clear();
    // A line with nothing on it (such as the one after the last line break) is no row.
    if (rowHasContent || row.size() > 1) {
      rows.push_back(std::move(row));
      if (lines) lines->push_back(rowLine);
    }
    row.clear();
    rowHasContent = false;
  };

  while (i < n) {
    // At the start of a cell.
    if (text[i] == '"') {
      int quoteLine = line;
      rowHasContent = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i];
        if (c == '"') {
          // A doubled quote stands for one quote character, so "a""b" in quotes reads as a"b; a
          // single one closes the cell.
          if (i + 1 < n && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
          // Only the carriage return is skipped; the next pass adds the line feed and counts the
          // line.
          ++i;  // a CRLF inside a cell is one line break
          continue;
        }
        if (c == '\n') ++line;
        cell += c;
        ++i;
      }
      if (!closed) return fail(quoteLine, "unterminated quoted cell");
      if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        return fail(line, "text after the closing quote of a cell");
      }
    } else {
      // Quotes are special only at the start of a cell, so here they are kept as plain characters.
      while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        cell += text[i];
        ++i;
      }
      if (!cell.empty()) rowHasContent = true;
    }
    // After a cell: a comma, a line end or the end of the text.
    if (i >= n) break;
    if (text[i] == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      ++i;
      // A comma that ends the text leaves a non-empty row, and endRow below adds the empty last
      // cell: "a,b," has three cells.
      if (i >= n) break;
      continue;
    }
    // CRLF, a lone line feed and a lone carriage return each end one row.
    if (text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    endRow();
    ++line;
    rowLine = line;
  }
  // Keeps a last row that has no line break after it.
  if (rowHasContent || !row.empty()) endRow();
  return rows;
}

std::optional<LanguageTable> LanguageTable::Parse(std::string_view text, std::string* error) {
  std::vector<int> lines;
  auto rows = ReadRows(text, error, &lines);
  if (!rows) return std::nullopt;
  auto fail = [&](int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  if (rows->empty()) return fail(1, "no header");
  const std::vector<std::string>& header = rows->front();
  if (header.size() < 2) return fail(lines[0], "the header names no language");

  LanguageTable t;
  // Column 0 holds the keys, so its header cell is neither checked nor stored; the language in
  // column c lands at index c - 1.
  for (size_t c = 1; c < header.size(); ++c) {
    if (header[c].empty()) return fail(lines[0], "empty language name in column " + std::to_string(c + 1));
    if (t.HasLanguage(header[c])) return fail(lines[0], "language \"" + header[c] + "\" appears twice");
    t.languages_.push_back(header[c]);
  }
  for (size_t r = 1; r < rows->size(); ++r) {
    std::vector<std::string>& row = (*rows)[r];
    // The exact cell count is what keeps the index in Find within the row.
    if (row.size() != header.size()) {
      return fail(lines[r], std::to_string(row.size()) + " cells where the header has " +
                                std::to_string(header.size()));
    }
    if (row[0].empty()) return fail(lines[r], "empty key");
    if (t.HasKey(row[0])) return fail(lines[r], "key \"" + row[0] + "\" appears twice");
    std::string key = std::move(row[0]);
    // Dropping the key lines the texts up with languages_: hello,Hi,Hallo under
    // key,English,Deutsch leaves Hi at 0 and Hallo at 1.
    row.erase(row.begin());
    t.keys_.push_back(key);
    t.rows_.emplace(std::move(key), std::move(row));
  }
  return t;
}

bool LanguageTable::HasLanguage(const std::string& language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

const std::string* LanguageTable::Find(const std::string& language, const std::string& key) const {
  auto col = std::find(languages_.begin(), languages_.end(), language);
  if (col == languages_.end()) return nullptr;
  auto row = rows_.find(key);
  if (row == rows_.end()) return nullptr;
  // Points into the table, so it is valid only as long as the table is; GetValue copies the text
  // at once.
  return &row->second[static_cast<size_t>(col - languages_.begin())];
}

}  // namespace unpark

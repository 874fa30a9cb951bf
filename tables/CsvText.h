#pragma once
// The table text format: "[Newline]" markers become line breaks, quoted sections are neutralised
// ("[comma]" / "[newline]" stay in the cells), empty lines are dropped, line 0 describes the
// columns, line 1 is the header, every further line is a row keyed by its first cell.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/LoadError.h"
#include "tables/OrderedTable.h"

namespace unpark {

struct CsvRow {
  int line = 0;                    // 1-based line of the file the row starts on
  std::vector<std::string> cells;  // trimmed, at most as many as the header
};

struct CsvFile {
  std::vector<std::string> header;
  int headerLine = 0;
  OrderedTable<std::string, CsvRow> rows;  // row key -> row, in order of first appearance
  // Rows that replaced an earlier row of the same key: (key, line).
  std::vector<std::pair<std::string, int>> replacedRows;

  // The cell of the named column, or null when the row is too short or there is no such column.
  // With a repeated column name the last one counts.
  const std::string* Cell(const CsvRow& row, std::string_view column) const;
  int ColumnIndex(std::string_view column) const;
};

class CsvText {
 public:
  // Fills `out` (replaced). `file` names the text in errors.
  static std::optional<LoadError> Parse(std::string_view text, const std::string& file, CsvFile& out);
  static std::string_view Trim(std::string_view s);
};

}  // namespace unpark

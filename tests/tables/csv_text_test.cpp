// The table text format: markers, quoted sections, lines, header, rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/CsvText.h"

using namespace unpark;

namespace {

// Parses CSV texts and compares the resulting rows, header or error with what is expected. Parse
// fills a CsvFile whose rows are keyed by the text of their first cell, and returns an error or
// nothing. Most cases go through one table: Rows turns the parsed rows into short texts, so a
// whole file is compared in one step and a mismatch prints readably. The other tests look at the
// header with its lookup by name, and at the position given in an error.
struct Case {
  const char* what;
  std::string text;
  // Expected rows as "key:cell|cell|cell", in table order.
  std::vector<std::string> rows;
};

// The key is also the first cell, so it shows twice: the row "1,2" becomes "1:1|2". Keeping both
// visible lets a case check the key apart from the cells.
std::vector<std::string> Rows(const CsvFile& csv) {
  std::vector<std::string> out;
  for (const auto& [key, row] : csv.rows) {
    std::string s = key + ":";
    for (size_t i = 0; i < row.cells.size(); ++i) s += (i ? "|" : "") + row.cells[i];
    out.push_back(s);
  }
  return out;
}

TEST(CsvText, ReadsCellsAsTheGameDoes) {
  // Two cases need a closer look. In 1,"",x" the empty pair is no section; the second quote opens
  // one that runs to the third, so its comma becomes a marker and the first quote stays in the
  // cell. In the case starting with \r\n, the first line is not empty because of the \r, so it is
  // taken as the description. Then d,x is the header and id,c becomes a row.
  const std::vector<Case> cases = {
      {"quoted comma, space before the quote trimmed", "d\nid,title,coin\n5, \"A, B\", 7\n", {"5:5|A[comma] B|7"}},
      {"quoted cell over two lines", "d\nid,title\n1,\"one\ntwo\"\n", {"1:1|one[newline]two"}},
      {"[Newline] marker is a line break", "d[Newline]id,coin[Newline]1,2\n", {"1:1|2"}},
      {"[Newline] inside quotes becomes [newline]", "d\nid,t\n1,\"a[Newline]b\"\n", {"1:1|a[newline]b"}},
      {"empty quotes start a section at the second quote", "d\nid,t,u\n1,\"\",x\"\n", {"1:1|\"[comma]x"}},
      {"the same quoted text twice is neutralised everywhere", "d\nid,t\n1,\"a,b\"\n2,\"a,b\"\n",
       {"1:1|a[comma]b", "2:2|a[comma]b"}},
      {"empty lines ignored anywhere", "\n\nd\n\nid,c\n\n1,2\n\n3,4\n\n", {"1:1|2", "3:3|4"}},
      {"CRLF line ends trimmed", "d\r\nid,c\r\n1,2\r\n", {"1:1|2"}},
      {"a white-space line at the top takes the description's place", "\r\nd,x\nid,c\n1,2\n", {"id:id|c", "1:1|2"}},
      {"a white-space row is skipped", "d\nid,c\n \r\n1,2\n", {"1:1|2"}},
      {"row with empty first cell skipped", "d\nid,c\n,5\n1,2\n", {"1:1|2"}},
      {"short rows keep their cells only", "d\nid,a,b\n1\n2,x\n", {"1:1", "2:2|x"}},
      {"a later duplicate replaces the first in its place", "d\nid,c\n3,a\n4,b\n3,c\n", {"3:3|c", "4:4|b"}},
      {"no header: no rows", "only a description", {}},
      {"unterminated quote left alone", "d\nid,t\n1,\"open\n", {"1:1|\"open"}},
  };
  for (const Case& c : cases) {
    // A new CsvFile for each case keeps rows of the previous one out of the comparison.
    CsvFile csv;
    auto err = CsvText::Parse(c.text, "t.csv", csv);
    ASSERT_FALSE(err) << c.what << ": " << err->ToString();
    EXPECT_EQ(Rows(csv), c.rows) << c.what;
  }
}

TEST(CsvText, HeaderIsTrimmedAndCellsAreFoundByName) {
  CsvFile csv;
  ASSERT_FALSE(CsvText::Parse("d\n id , title \r\n5,x\n", "t.csv", csv));
  EXPECT_EQ(csv.header, (std::vector<std::string>{"id", "title"}));
  // Rows are found by text here, not by number; turning keys into ids is left to the typed tables.
  const CsvRow* row = csv.rows.Find("5");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(csv.Cell(*row, "title"), nullptr);
  EXPECT_EQ(*csv.Cell(*row, "title"), "x");
  // Column names are case-sensitive, and an unknown name gives null.
  EXPECT_EQ(csv.Cell(*row, "Title"), nullptr);
}

TEST(CsvText, TooManyCellsNamesTheFilesOwnLineAndColumn) {
  // The quoted break and the marker change the text's line count; the error still names line 6.
  CsvFile csv;
  auto err = CsvText::Parse("d\nid,t\n1,\"a\nb\"\n2,x[Newline]\n3,y,z\n", "config/task.csv", csv);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->ToString(), "config/task.csv:6:3: row has 3 cells, the header only 2");
}

}  // namespace

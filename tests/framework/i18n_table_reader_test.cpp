// The language table reader: quoting, line breaks, and the place named when a table is malformed.
#include <gtest/gtest.h>

#include "framework/I18NManager.h"

namespace unpark {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(I18nTableReader, QuotedCellsKeepCommasLineBreaksAndDoubledQuotes) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  // Inside quotes two quote characters stand for one, so a cell written as four quotes holds a
  // single one: the first opens, the middle pair is the content, the last closes. A CRLF inside
  // quotes is stored as a plain line feed. In the byte-order mark case the key starts with "k"
  // because a letter from a to f would be read as part of the hex escape before it.
  const Case cases[] = {
      {"plain", "key,English\nhi,Hello\n", {{"key", "English"}, {"hi", "Hello"}}},
      {"comma in quotes", "k,\"a, b\"\n", {{"k", "a, b"}}},
      {"line break in quotes", "k,\"one\ntwo\",x\nk2,y", {{"k", "one\ntwo", "x"}, {"k2", "y"}}},
      {"doubled quote", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
      {"only a doubled quote", "k,\"\"\"\"\n", {{"k", "\""}}},
      {"empty quoted and trailing empty cell", "k,\"\",\n", {{"k", "", ""}}},
      {"CRLF lines and CRLF inside quotes", "k,\"a\r\nb\"\r\nk2,c\r\n", {{"k", "a\nb"}, {"k2", "c"}}},
      {"byte-order mark and blank lines", "\xEF\xBB\xBFk,v\n\n\nk2,w\n", {{"k", "v"}, {"k2", "w"}}},
      {"no final line break", "k,v", {{"k", "v"}}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto rows = LanguageTable::ReadRows(c.text, &error);
    ASSERT_TRUE(rows) << c.name << ": " << error;
    EXPECT_EQ(*rows, c.rows) << c.name;
  }
}

TEST(I18nTableReader, RowLinesCountBreaksInsideQuotes) {
  std::vector<int> lines;
  auto rows = LanguageTable::ReadRows("key,English\na,\"x\ny\nz\"\nb,w\n", nullptr, &lines);
  ASSERT_TRUE(rows);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 5}));
}

TEST(I18nTableReader, MalformedTablesNameTheLineAndTheFault) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"unterminated quote", "key,English\na,ok\nb,\"never closed\n\n", "line 3: unterminated quoted cell"},
      {"text after closing quote", "key,English\na,\"x\"y\n", "line 2: text after the closing quote of a cell"},
      {"short row", "key,English,Deutsch\na,Hi\n", "line 2: 2 cells where the header has 3"},
      {"long row after a multi-line cell", "key,English\na,\"1\n2\"\nb,x,y\n", "line 4: 3 cells where the header has 2"},
      {"duplicate key", "key,English\na,x\na,y\n", "line 3: key \"a\" appears twice"},
      {"empty key", "key,English\n,x\n", "line 2: empty key"},
      {"no language", "key\n", "line 1: the header names no language"},
      {"empty text", "", "line 1: no header"},
      {"duplicate language", "key,English,English\n", "line 1: language \"English\" appears twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LanguageTable::Parse(c.text, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(I18nTableReader, LooksUpByLanguageAndKey) {
  std::string error;
  auto t = LanguageTable::Parse("key,English,Deutsch\nhi,Hello,Hallo\nbye,\"Bye, bye\",Tschüss\n", &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->languages(), (std::vector<std::string>{"English", "Deutsch"}));
  // Keys keep the order of the file.
  EXPECT_EQ(t->keys(), (std::vector<std::string>{"hi", "bye"}));
  ASSERT_NE(t->Find("Deutsch", "bye"), nullptr);
  EXPECT_EQ(*t->Find("Deutsch", "bye"), "Tschüss");
  EXPECT_EQ(*t->Find("English", "bye"), "Bye, bye");
  // An unknown language and an unknown key both give a null pointer, so a caller must test the
  // result before reading it.
  EXPECT_EQ(t->Find("Français", "hi"), nullptr);
  EXPECT_EQ(t->Find("English", "nope"), nullptr);
}

}  // namespace
}  // namespace unpark

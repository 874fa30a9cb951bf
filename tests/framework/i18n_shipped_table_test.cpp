// The packaged language table: well formed, one column per supported language, complete in
// English and Chinese, and every text formats with the placeholders its English text has.
#include <gtest/gtest.h>

#include <set>

#include "engine/AssetPath.h"
#include "framework/I18NManager.h"

namespace unpark {
namespace {

// Every "{n}" of a text (escaped braces aside).
std::set<std::string> Placeholders(const std::string& text) {
  // A set, so a translation may reorder or repeat placeholders and still match its English text.
  std::set<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      // Steps over the second brace of a pair. In "{{0}" it would otherwise open a placeholder
      // "{0}" that the text does not have.
      ++i;
      continue;
    }
    size_t close = text.find('}', i);
    if (close == std::string::npos) break;
    out.insert(text.substr(i, close - i + 1));
    i = close;
  }
  return out;
}

TEST(I18nShippedTable, EveryRowHasAllColumnsAndCompleteEnglishAndChinese) {
  std::optional<std::string> text = AssetPath::ReadText("config/language");
  ASSERT_TRUE(text) << "assets/config/language.csv is missing";
  std::string error;
  std::vector<int> lines;
  // The line numbers are needed for messages, since a quoted cell with line breaks makes row index
  // and file line differ.
  auto rows = LanguageTable::ReadRows(*text, &error, &lines);
  ASSERT_TRUE(rows) << error;
  ASSERT_GT(rows->size(), 1u);

  std::vector<std::string> header = {"key"};
  header.insert(header.end(), I18NManager::suportLanguages.begin(), I18NManager::suportLanguages.end());
  EXPECT_EQ((*rows)[0], header);

  bool hasType = false;
  for (size_t r = 1; r < rows->size(); ++r) {
    const auto& row = (*rows)[r];
    SCOPED_TRACE("line " + std::to_string(lines[r]));
    // The key and 14 languages. Stopping here also protects the indexing of row and header below.
    ASSERT_EQ(row.size(), 15u);
    hasType |= row[0] == "type";
    EXPECT_FALSE(row[1].empty()) << row[0] << ": English";
    EXPECT_FALSE(row[2].empty()) << row[0] << ": 中文繁體";
    std::set<std::string> wanted = Placeholders(row[1]);
    // One argument more than there are distinct placeholders: {0} and {1} get three. A text that
    // skips ahead to {5} would still fail to format.
    std::vector<I18NArg> args(wanted.size() + 1, I18NArg("x"));
    for (size_t c = 1; c < row.size(); ++c) {
      EXPECT_EQ(Placeholders(row[c]), wanted) << row[0] << " in " << header[c];
      EXPECT_TRUE(FormatComposite(row[c], args)) << row[0] << " in " << header[c] << ": " << row[c];
    }
  }
  EXPECT_TRUE(hasType);
  // Parse also refuses faults that span rows, such as a repeated key.
  EXPECT_TRUE(LanguageTable::Parse(*text, &error)) << error;
}

}  // namespace
}  // namespace unpark

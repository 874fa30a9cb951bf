#pragma once
// The language table as read from its comma-separated text, before the manager chooses a column.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unpark {

// The language table as read: the language names of the header and each key's texts in the
// header's column order.
class LanguageTable {
 public:
  // nullopt and a message ("line 4: unterminated quoted cell") when the text is not a table.
  static std::optional<LanguageTable> Parse(std::string_view text, std::string* error);
  // Cells of a comma-separated text, line by line. A cell in double quotes may hold commas and
  // line breaks; "" inside quotes is one quote. `lines` gets the 1-based line each row starts on.
  static std::optional<std::vector<std::vector<std::string>>> ReadRows(std::string_view text, std::string* error,
                                                                       std::vector<int>* lines = nullptr);

  const std::vector<std::string>& languages() const { return languages_; }
  bool HasLanguage(const std::string& language) const;
  bool HasKey(const std::string& key) const { return rows_.count(key) != 0; }
  // The cell, or nullptr when the language or the key is not in the table.
  const std::string* Find(const std::string& language, const std::string& key) const;
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  std::vector<std::string> languages_;
  std::vector<std::string> keys_;  // in table order
  std::map<std::string, std::vector<std::string>> rows_;
};

}  // namespace unpark

// Composite formatting of table texts: "{0}" placeholders, literal braces, and bad formats.
#include <gtest/gtest.h>

#include "framework/I18NManager.h"

namespace unpark {
namespace {

TEST(I18nFormat, FillsPlaceholdersAndRefusesBadFormats) {
  struct Case {
    std::string format;
    std::vector<I18NArg> args;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      {"Level {0}", {7}, "Level 7"},
      {"{1} then {0}, {1} again", {"a", "b"}, "b then a, b again"},
      {"第{0}關", {12}, "第12關"},
      {"no placeholder", {1}, "no placeholder"},
      {"unused args are fine", {1, 2, 3}, "unused args are fine"},
      {"{{literal}} {0}", {5}, "{literal} 5"},
      {"}}{{", {}, "}{"},
      {"[{0,4}] [{0,-4}]", {"ab"}, "[  ab] [ab  ]"},
      {"{0} {1} {2}", {true, 1.5, -3}, "True 1.5 -3"},
      {"", {}, ""},
      {"Level {1}", {7}, std::nullopt},   // no such argument
      {"Level {0", {7}, std::nullopt},    // unclosed
      {"Level }", {}, std::nullopt},      // lone closing brace
      {"Level {", {}, std::nullopt},      // lone opening brace
      {"Level {x}", {7}, std::nullopt},   // not an index
      {"Level {}", {7}, std::nullopt},    // no index
      {"Level {0:D2}", {7}, std::nullopt},  // ":format" parts are not used by the table
      {"Level {99999999999}", {7}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatComposite(c.format, c.args), c.out) << '"' << c.format << '"';
  }
}

}  // namespace
}  // namespace unpark

// The device language from the locale variables, and the supported language chosen for it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/SystemLanguage.h"
#include "framework/I18NManager.h"

namespace unpark {
namespace {

// The encoding after the dot and the modifier after "@" do not affect the result. For Chinese the
// region decides: CN gives the simplified name, TW and HK the traditional one, and the hyphenated
// form with a script is accepted too.
TEST(I18nSystemLanguage, LocaleNamesMapToEnumerationNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "German"},           {"zh_CN", "ChineseSimplified"},
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"},
      {"zh_HK.UTF-8", "ChineseTraditional"}, {"zh-Hant-TW", "ChineseTraditional"},
      {"sv_SE", "Swedish"},                {"en_US.UTF-8", "English"},
      {"pt_BR", "Portuguese"},             {"nl_BE.UTF-8@euro", "Dutch"},
      {"uk_UA", "Ukrainian"},              {"ko_KR.EUC-KR", "Korean"},
      {"nb_NO", "Norwegian"},              {"C", "Unknown"},
      {"POSIX", "Unknown"},                {"", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(SystemLanguage::FromLocale(locale), name) << locale;
}

TEST(I18nSystemLanguage, ReadsLocaleVariablesInOrderUnlessOverridden) {
  std::string saved[3];
  const char* vars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(vars[i]);
    // Kept apart from the value, because a variable set to empty must be restored as empty and not
    // removed.
    had[i] = v != nullptr;
    // Copied at once, since the pointer from getenv may not survive the setenv calls below.
    if (v) saved[i] = v;
  }
  // An override left in place would hide the environment from the checks that follow.
  SystemLanguage::SetOverride(std::nullopt);
  ::unsetenv("LC_ALL");
  ::setenv("LC_MESSAGES", "", 1);
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::Get(), "French");  // an empty variable counts as unset
  ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  EXPECT_EQ(SystemLanguage::Get(), "Japanese");
  ::setenv("LC_ALL", "it_IT", 1);
  // LC_ALL wins although the other two variables are still set.
  EXPECT_EQ(SystemLanguage::Get(), "Italian");
  SystemLanguage::SetOverride("Korean");
  EXPECT_EQ(SystemLanguage::Get(), "Korean");
  SystemLanguage::SetOverride(std::nullopt);
  // The environment belongs to the whole process. The checks above do not stop the test when they
  // fail, so this restore is still reached.
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      ::setenv(vars[i], saved[i].c_str(), 1);
    } else {
      ::unsetenv(vars[i]);
    }
  }
}

TEST(I18nSystemLanguage, SystemLanguagesMapToSupportedNames) {
  // Both specific Chinese variants lead to the one Chinese column, but plain "Chinese" leads
  // nowhere. An empty result means that no supported language fits; choosing English instead is
  // left to InitLanguage.
  const std::pair<const char*, const char*> cases[] = {
      {"English", "English"},       {"ChineseSimplified", "中文繁體"}, {"ChineseTraditional", "中文繁體"},
      {"German", "Deutsch"},        {"French", "Français"},          {"Portuguese", "Português"},
      {"Japanese", "日本語"},       {"Spanish", "Español"},          {"Italian", "Italiano"},
      {"Czech", "Čeština"},         {"Dutch", "Dutch"},              {"Polish", "Polish"},
      {"Russian", "Russian"},       {"Ukrainian", "Ukrainian"},      {"Korean", "Korean"},
      {"Swedish", ""},              {"Chinese", ""},                 {"Unknown", ""},
  };
  for (const auto& [system, game] : cases) {
    SystemLanguage::SetOverride(system);
    EXPECT_EQ(I18NManager::SysToGameLanguages(), game) << system;
  }
  SystemLanguage::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace unpark

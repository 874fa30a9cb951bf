/*
 * Turns the locale environment into an English language name, unless an override is set in the
 * current World. Get returns the override if there is one, and otherwise passes the first
 * non-empty variable to FromLocale. That splits the locale into its parts, decides Chinese by
 * script or territory, and looks other languages up in a table.
 */
#include "engine/SystemLanguage.h"

#include "engine/World.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace unpark {
namespace {

struct LanguageOverride {
  std::optional<std::string> language;
};
std::optional<std::string>& OverrideSlot() { return World::Current().Get<LanguageOverride>().language; }

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct CodeName {
  const char* code;
  const char* name;
};
// ISO 639-1 codes of the languages the engine's enumeration knows.
constexpr CodeName kByCode[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},       {"da", "Danish"},
    {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},    {"fo", "Faroese"},
    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},      {"el", "Greek"},
    {"he", "Hebrew"},    {"hu", "Hungarian"},  {"is", "Icelandic"},   {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},      {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},   {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},    {"ru", "Russian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},        {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
};

}  // namespace

std::string SystemLanguage::FromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view rest = locale;
  std::string_view modifier;
  // The modifier is cut off first, then the codeset, so neither ends up in the territory:
  // "sr_RS.UTF-8@latin" leaves "sr_RS", which gives "sr" and "RS".
  if (size_t at = rest.find('@'); at != std::string_view::npos) {
    modifier = rest.substr(at + 1);
    rest = rest.substr(0, at);
  }
  if (size_t dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
  std::string_view territory;
  size_t sep = rest.find_first_of("_-");
  // Without a separator sep is npos, and substr then takes the whole rest.
  std::string lang = Lower(rest.substr(0, sep));
  if (sep != std::string_view::npos) territory = rest.substr(sep + 1);

  if (lang == "zh") {
    std::string t = Lower(territory);
    std::string m = Lower(modifier);
    // "zh_TW" matches by territory, while "zh-Hant-HK" has the territory "hant-hk" and matches by
    // its prefix. A bare "zh" falls to simplified.
    bool traditional = t == "tw" || t == "hk" || t == "mo" || t == "hant" || t.starts_with("hant") ||
                       m == "hant";
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (const CodeName& e : kByCode) {
    if (lang == e.code) return e.name;
  }
  return "Unknown";
}

std::string SystemLanguage::Get() {
  if (const auto& o = OverrideSlot()) return *o;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first non-empty variable decides even when its language is not in the table: LC_ALL=C
    // gives "Unknown" although LANG may be de_DE.
    if (v && *v) return FromLocale(v);
  }
  return "Unknown";
}

// Passing nullopt removes the override, and Get reads the environment again.
void SystemLanguage::SetOverride(std::optional<std::string> name) {
  OverrideSlot() = std::move(name);
}

}  // namespace unpark

#pragma once
// Every text the player reads comes from the language table "config/language": a header of
// language names, then one row per key with its text in each language. The manager chooses the
// language, looks texts up and switches language when the player picks another one.
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/LanguageTable.h"
#include "framework/MonoSingleton.h"
#include "framework/Owner.h"
#include "framework/TextFormat.h"

namespace unpark {

class I18NManager : public MonoSingleton<I18NManager> {
 public:
  static constexpr const char* kTypeName = "I18NManager";
  static inline const std::vector<std::string> suportLanguages = {
      "English", "中文繁體", "Deutsch", "Français", "Português", "日本語",  "Español",
      "Italiano", "Čeština", "Dutch",   "Polish",   "Russian",   "Ukrainian", "Korean"};

  // Where the chosen language is kept: the player record plugs in here. `set` only stores;
  // SetLanguage sends "syncdata" after it. Empty functions restore the in-memory default.
  struct RecordHooks {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
  };
  static void SetRecordHooks(RecordHooks hooks);

  // Loads the text asset, reads the table, chooses the language, then calls cb (on a later frame,
  // never before this returns). A missing or malformed table is logged with the file and the
  // place and cb is not called: start-up cannot go on without texts.
  void InitLanguage(const std::string& filePath, std::function<void()> cb);
  // Reads a table text in place of the loaded asset; false (and one error line naming
  // `sourceName`) when it is malformed, leaving the current table as it was.
  bool ReadTable(std::string_view text, const std::string& sourceName);
  // The first failure of InitLanguage, empty while none happened.
  const std::string& LoadFailure() const { return loadFailure_; }
  bool IsLoaded() const { return table_.has_value(); }

  // The supported name for the device's system language, or "" when it has none.
  static std::string SysToGameLanguages();

  void SetLanguage(const std::string& language);
  std::string GetLanguage() const { return current_; }
  static const std::vector<std::string>& GetSuportLanguages() { return suportLanguages; }

  // "" and one log line when the language has no column or the key no row.
  std::string Localize(const std::string& localizationKey);
  // The text as a composite format filled with args; a bad format logs an error and yields the
  // text unfilled.
  std::string Localize(const std::string& localizationKey, const std::vector<I18NArg>& args);
  std::string GetValue(const std::string& language, const std::string& localizationKey);
  std::string GetSuportLanguageDesc(const std::string& key) { return GetValue(key, "type"); }

  // Called after every change of the current language. With an owner, the action is dropped
  // once the owner is destroyed.
  void HandleLocalizationChanged(std::function<void()> action, Owner owner = nullptr);

  void OnDestroy() override;

 private:
  struct _Listener {
    std::function<void()> action;
    NodeRef owner;
    bool hasOwner = false;
  };
  // The one place that fetches the asset text; swap it for the async loader when that lands.
  void _LoadText(const std::string& filePath, std::function<void(std::optional<std::string>)> done);
  void _OnTableText(const std::string& filePath, const std::optional<std::string>& text, std::function<void()> cb);
  std::string _ChooseLanguage() const;
  void _Fail(const std::string& message);
  void _NotifyChanged();

  std::optional<LanguageTable> table_;
  std::string current_;
  std::string loadFailure_;
  std::vector<_Listener> listeners_;
};

}  // namespace unpark

/*
 * Loads the language table, picks a language and answers text lookups from the table and the
 * current language name. InitLanguage reads the text, which comes back through the main-thread
 * queue to be parsed; only a good table leads on to the choice of language and the callback.
 * SetLanguage is the single way the current language changes: it stores the name through the
 * record hooks and then tells the listeners. The hooks and their in-memory default belong to the
 * World, not to the manager, so they can be set before a manager exists.
 */
#include "framework/I18NManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/SystemLanguage.h"
#include "engine/World.h"
#include "framework/Dispatcher.h"
#include "framework/LocalEvent.h"

namespace unpark {

// ---- The record hooks ----

namespace {
struct Memory {
  std::string language;
  I18NManager::RecordHooks hooks;
};
std::string& MemoryLanguage() { return World::Current().Get<Memory>().language; }
I18NManager::RecordHooks DefaultHooks() {
  return {[] { return MemoryLanguage(); }, [](const std::string& language) { MemoryLanguage() = language; }};
}
I18NManager::RecordHooks& Hooks() {
  auto& hooks = World::Current().Get<Memory>().hooks;
  // Filled on first use, so a World in which nobody set hooks still remembers the language in
  // memory.
  if (!hooks.get) hooks = DefaultHooks();
  return hooks;
}
}  // namespace

void I18NManager::SetRecordHooks(RecordHooks hooks) {
  // One missing function discards both, since reading from one store and writing to another would
  // lose the choice. The remembered language is cleared too, so the default starts empty.
  if (!hooks.get || !hooks.set) {
    MemoryLanguage().clear();
    hooks = DefaultHooks();
  }
  Hooks() = std::move(hooks);
}

// ---- Loading and choosing ----

void I18NManager::_LoadText(const std::string& filePath, std::function<void(std::optional<std::string>)> done) {
  std::optional<std::string> text = AssetPath::ReadText(filePath);
  // Delivered on the main thread's next turn, as an asynchronous load would be, and dropped when
  // the manager is gone by then.
  CompRef<I18NManager> self(this);
  Dispatcher::QueueOnMain([self, done = std::move(done), text = std::move(text)]() {
    if (self) done(text);
  });
}

void I18NManager::InitLanguage(const std::string& filePath, std::function<void()> cb) {
  Log::Info("I18NManager---InitLanguage--1");
  // The bare this is usable here because _LoadText runs the callback only while its reference to
  // the manager still holds.
  _LoadText(filePath, [this, filePath, cb = std::move(cb)](std::optional<std::string> text) {
    _OnTableText(filePath, text, cb);
  });
}

void I18NManager::_OnTableText(const std::string& filePath, const std::optional<std::string>& text,
                               std::function<void()> cb) {
  if (!text) {
    _Fail("Language table \"" + filePath + "\": not found or unreadable");
    return;
  }
  // The table must be in place before SetLanguage, whose listeners may look up texts at once.
  if (!ReadTable(*text, filePath)) return;
  Log::Info("I18NManager---InitLanguage--2");
  SetLanguage(_ChooseLanguage());
  if (cb) cb();
}

bool I18NManager::ReadTable(std::string_view text, const std::string& sourceName) {
  std::string error;
  std::optional<LanguageTable> t = LanguageTable::Parse(text, &error);
  if (!t) {
    _Fail("Language table \"" + sourceName + "\": " + error);
    return false;
  }
  // Replaced only after a full parse, so a malformed text leaves the lookups on the old table.
  table_ = std::move(t);
  return true;
}

void I18NManager::_Fail(const std::string& message) {
  Log::Error(message);
  // Later failures are logged but do not overwrite the first one.
  if (loadFailure_.empty()) loadFailure_ = message;
}

std::string I18NManager::_ChooseLanguage() const {
  auto supported = [](const std::string& name) {
    return std::find(suportLanguages.begin(), suportLanguages.end(), name) != suportLanguages.end();
  };
  std::string stored = Hooks().get();
  // A stored name counts only while it is in the supported list; next comes the system language if
  // its name is itself in that list, as "Polish" is, and last "English".
  if (!stored.empty() && supported(stored)) return stored;
  std::string sys = SystemLanguage::Get();
  if (supported(sys)) return sys;
  return "English";
}

std::string I18NManager::SysToGameLanguages() {
  // The values must be spelled exactly as in suportLanguages; both Chinese system names share one
  // entry.
  static const std::map<std::string, std::string> kBySystem = {
      {"English", "English"},   {"ChineseSimplified", "中文繁體"}, {"ChineseTraditional", "中文繁體"},
      {"German", "Deutsch"},    {"French", "Français"},          {"Portuguese", "Português"},
      {"Japanese", "日本語"},   {"Spanish", "Español"},          {"Italian", "Italiano"},
      {"Czech", "Čeština"},     {"Dutch", "Dutch"},              {"Polish", "Polish"},
      {"Russian", "Russian"},   {"Ukrainian", "Ukrainian"},      {"Korean", "Korean"},
  };
  auto it = kBySystem.find(SystemLanguage::Get());
  return it == kBySystem.end() ? std::string() : it->second;
}

// ---- Current language and lookups ----

void I18NManager::SetLanguage(const std::string& language) {
  // current_ starts empty, so the first language chosen counts as a change. Choosing the same one
  // again still stores it and sends the event, but calls no listener. The name is not checked
  // here: one without a column makes lookups return "".
  bool changed = language != current_;
  current_ = language;
  Hooks().set(language);
  LocalEvent::Send("syncdata");
  // Comes after current_ is set, so listeners that call Localize get the new language.
  if (changed) _NotifyChanged();
}

std::string I18NManager::GetValue(const std::string& language, const std::string& localizationKey) {
  if (!table_ || !table_->HasLanguage(language)) {
    Log::Info("Language not found: " + language);
    return "";
  }
  const std::string* text = table_->Find(language, localizationKey);
  if (!text) {
    Log::Info("Translation not found: " + localizationKey);
    return "";
  }
  return *text;
}

std::string I18NManager::Localize(const std::string& localizationKey) { return GetValue(current_, localizationKey); }

std::string I18NManager::Localize(const std::string& localizationKey, const std::vector<I18NArg>& args) {
  std::string text = Localize(localizationKey);
  std::optional<std::string> filled = FormatComposite(text, args);
  if (!filled) {
    Log::Error("I18NManager: bad format text for \"" + localizationKey + "\" in " + current_ + ": " + text);
    return text;
  }
  return *filled;
}

void I18NManager::HandleLocalizationChanged(std::function<void()> action, Owner owner) {
  if (!action) return;
  // hasOwner is kept apart from the reference, because a null reference alone could not tell a
  // destroyed owner from a listener that never had one.
  listeners_.push_back({std::move(action), NodeRef(owner.node), static_cast<bool>(owner)});
}

void I18NManager::_NotifyChanged() {
  // A listener may subscribe another one or destroy an owner while we call: work on a copy.
  std::vector<_Listener> snapshot = listeners_;
  // The owner is tested just before each call, so one destroyed by an earlier listener in this
  // round is skipped. A listener added during the round is first called on the next change.
  for (const _Listener& l : snapshot) {
    if (l.hasOwner) {
      Node* n = l.owner.get();
      if (!n || n->destroyed()) continue;
    }
    l.action();
  }
  // Listeners of destroyed owners are removed here, after a round, so until the next change they
  // stay in the list unused.
  std::erase_if(listeners_, [](const _Listener& l) {
    if (!l.hasOwner) return false;
    Node* n = l.owner.get();
    return !n || n->destroyed();
  });
}

void I18NManager::OnDestroy() { listeners_.clear(); }

}  // namespace unpark


#include "framework/I18NManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/SystemLanguage.h"
#include "framework/Dispatcher.h"
#include "framework/LocalEvent.h"

namespace unpark {

// ---- The table reader ----

std::optional<std::vector<std::vector<std::string>>> LanguageTable::ReadRows(std::string_view text,
                                                                             std::string* error,
                                                                             std::vector<int>* lines) {
  auto fail = [&](int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark is no text

  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  int line = 1;
  int rowLine = 1;
  size_t i = 0;
  const size_t n = text.size();
  bool rowHasContent = false;

  auto endRow = [&]() {
    row.push_back(std::move(cell));
    cell.clear();
    // A line with nothing on it (such as the one after the last line break) is no row.
    if (rowHasContent || row.size() > 1) {
      rows.push_back(std::move(row));
      if (lines) lines->push_back(rowLine);
    }
    row.clear();
    rowHasContent = false;
  };

  while (i < n) {
    // At the start of a cell.
    if (text[i] == '"') {
      int quoteLine = line;
      rowHasContent = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i];
        if (c == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
          ++i;  // a CRLF inside a cell is one line break
          continue;
        }
        if (c == '\n') ++line;
        cell += c;
        ++i;
      }
      if (!closed) return fail(quoteLine, "unterminated quoted cell");
      if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        return fail(line, "text after the closing quote of a cell");
      }
    } else {
      while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        cell += text[i];
        ++i;
      }
      if (!cell.empty()) rowHasContent = true;
    }
    // After a cell: a comma, a line end or the end of the text.
    if (i >= n) break;
    if (text[i] == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      ++i;
      if (i >= n) break;
      continue;
    }
    if (text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    endRow();
    ++line;
    rowLine = line;
  }
  if (rowHasContent || !row.empty()) endRow();
  return rows;
}

std::optional<LanguageTable> LanguageTable::Parse(std::string_view text, std::string* error) {
  std::vector<int> lines;
  auto rows = ReadRows(text, error, &lines);
  if (!rows) return std::nullopt;
  auto fail = [&](int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  if (rows->empty()) return fail(1, "no header");
  const std::vector<std::string>& header = rows->front();
  if (header.size() < 2) return fail(lines[0], "the header names no language");

  LanguageTable t;
  for (size_t c = 1; c < header.size(); ++c) {
    if (header[c].empty()) return fail(lines[0], "empty language name in column " + std::to_string(c + 1));
    if (t.HasLanguage(header[c])) return fail(lines[0], "language \"" + header[c] + "\" appears twice");
    t.languages_.push_back(header[c]);
  }
  for (size_t r = 1; r < rows->size(); ++r) {
    std::vector<std::string>& row = (*rows)[r];
    if (row.size() != header.size()) {
      return fail(lines[r], std::to_string(row.size()) + " cells where the header has " +
                                std::to_string(header.size()));
    }
    if (row[0].empty()) return fail(lines[r], "empty key");
    if (t.HasKey(row[0])) return fail(lines[r], "key \"" + row[0] + "\" appears twice");
    std::string key = std::move(row[0]);
    row.erase(row.begin());
    t.keys_.push_back(key);
    t.rows_.emplace(std::move(key), std::move(row));
  }
  return t;
}

bool LanguageTable::HasLanguage(const std::string& language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

const std::string* LanguageTable::Find(const std::string& language, const std::string& key) const {
  auto col = std::find(languages_.begin(), languages_.end(), language);
  if (col == languages_.end()) return nullptr;
  auto row = rows_.find(key);
  if (row == rows_.end()) return nullptr;
  return &row->second[static_cast<size_t>(col - languages_.begin())];
}

// ---- Composite formatting ----

std::string I18NArg::FormatFloat(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::optional<std::string> FormatComposite(std::string_view format, const std::vector<I18NArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  const size_t n = format.size();
  auto readInt = [&](long& value) {
    size_t start = i;
    value = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i] - '0');
      if (value > 1000000) return false;  // no table text needs that many arguments or that width
      ++i;
    }
    return i > start;
  };
  auto skipSpaces = [&]() {
    while (i < n && format[i] == ' ') ++i;
  };
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return std::nullopt;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    long index = 0;
    if (!readInt(index)) return std::nullopt;
    skipSpaces();
    long width = 0;
    bool left = false;
    if (i < n && format[i] == ',') {
      ++i;
      skipSpaces();
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      if (!readInt(width)) return std::nullopt;
      skipSpaces();
    }
    if (i >= n || format[i] != '}') return std::nullopt;  // unclosed, or a ":format" part
    ++i;
    if (index >= static_cast<long>(args.size())) return std::nullopt;
    const std::string& arg = args[static_cast<size_t>(index)].text;
    size_t pad = static_cast<size_t>(width) > arg.size() ? static_cast<size_t>(width) - arg.size() : 0;
    if (!left) out.append(pad, ' ');
    out += arg;
    if (left) out.append(pad, ' ');
  }
  return out;
}

// ---- The record hooks ----

namespace {
std::string& MemoryLanguage() {
  static std::string s;
  return s;
}
I18NManager::RecordHooks DefaultHooks() {
  return {[] { return MemoryLanguage(); }, [](const std::string& language) { MemoryLanguage() = language; }};
}
I18NManager::RecordHooks& Hooks() {
  static I18NManager::RecordHooks hooks = DefaultHooks();
  return hooks;
}
}  // namespace

void I18NManager::SetRecordHooks(RecordHooks hooks) {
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
  table_ = std::move(t);
  return true;
}

void I18NManager::_Fail(const std::string& message) {
  Log::Error(message);
  if (loadFailure_.empty()) loadFailure_ = message;
}

std::string I18NManager::_ChooseLanguage() const {
  auto supported = [](const std::string& name) {
    return std::find(suportLanguages.begin(), suportLanguages.end(), name) != suportLanguages.end();
  };
  std::string stored = Hooks().get();
  if (!stored.empty() && supported(stored)) return stored;
  std::string sys = SystemLanguage::Get();
  if (supported(sys)) return sys;
  return "English";
}

std::string I18NManager::SysToGameLanguages() {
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
  bool changed = language != current_;
  current_ = language;
  Hooks().set(language);
  LocalEvent::Send("syncdata");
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
  listeners_.push_back({std::move(action), NodeRef(owner.node), static_cast<bool>(owner)});
}

void I18NManager::_NotifyChanged() {
  // A listener may subscribe another one or destroy an owner while we call: work on a copy.
  std::vector<_Listener> snapshot = listeners_;
  for (const _Listener& l : snapshot) {
    if (l.hasOwner) {
      Node* n = l.owner.get();
      if (!n || n->destroyed()) continue;
    }
    l.action();
  }
  std::erase_if(listeners_, [](const _Listener& l) {
    if (!l.hasOwner) return false;
    Node* n = l.owner.get();
    return !n || n->destroyed();
  });
}

void I18NManager::OnDestroy() { listeners_.clear(); }

}  // namespace unpark

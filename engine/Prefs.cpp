/*
 * Stores string pairs in one SQLite table through statements prepared once per connection and
 * reused by later calls. The static Prefs functions that touch data go through Store, which takes
 * the current World's PrefsStore, opens or reopens it when needed, and then hands the call over.
 * Open tries a writable database first and falls back to a read-only one when the setup SQL fails;
 * writes are then refused. Reads, writes and deletes reset their statement on leaving, so the next
 * call can bind and step it again.
 */
#include "engine/Prefs.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/World.h"

namespace unpark {
namespace {

// Resets a statement when it goes out of scope, whatever path the caller leaves by.
struct StmtUse {
  sqlite3_stmt* s;
  ~StmtUse() {
    // Read stops after its first row, and a statement left there would keep its read transaction
    // open.
    sqlite3_reset(s);
    // A reset alone keeps the bound values, so the copies of key and value are dropped here.
    sqlite3_clear_bindings(s);
  }
};

// The length is passed explicitly, so zero bytes inside v are kept, and SQLITE_TRANSIENT makes
// SQLite copy the bytes, so v need not outlive the call. Parameter indices start at 1.
bool BindText(sqlite3_stmt* s, int i, const std::string& v) {
  return sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::string& path) {
  Close();
  // Set before the open is tried, since the error messages name it.
  path_ = path;
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It carries the error text and
    // still has to be closed, which is why Close follows.
    Log::Error("Prefs: cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    Close();
    return false;
  }
  // Another process (the tool, a second game) may hold a write lock for a moment.
  sqlite3_busy_timeout(db_, kBusyWaitMs);
  // WAL with FULL syncing: each commit is durable and atomic; a torn write is rolled back on open.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
  char* err = nullptr;
  if (sqlite3_exec(db_, setup, nullptr, nullptr, &err) != SQLITE_OK) {
    // Copied because err is freed next, while the text is still needed after the read-only
    // attempt.
    std::string why = err ? err : "unknown error";
    sqlite3_free(err);
    Close();
    // A folder that cannot be written (read-only media, no space for the log files) still holds
    // the player's progress: show it, and save nothing.
    if (OpenReadOnly(path)) {
      Log::Error("Prefs: " + path + " opened read-only (" + why + "); nothing will be saved");
      return true;
    }
    Log::Error("Prefs: cannot open " + path + ": " + why);
    return false;
  }
  // Runs after the setup SQL because preparing against a table that does not exist fails.
  if (!Prepare("SELECT value FROM prefs WHERE key = ?1", &get_) ||
      !Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               &set_) ||
      !Prepare("DELETE FROM prefs WHERE key = ?1", &del_) || !Prepare("SELECT key FROM prefs ORDER BY key", &keys_)) {
    Close();
    return false;
  }
  return true;
}

bool PrefsStore::OpenReadOnly(const std::string& path) {
  // immutable: no lock and no write-ahead files are needed, so a folder that refuses them reads.
  const std::string uri = "file:" + path + "?immutable=1";
  // Only the two reading statements are prepared. set_ and del_ stay null, which is fine because
  // Set and Delete return on readOnly_ before touching them. The table is not created here, so a
  // file without it fails to open.
  if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
      !Prepare("SELECT value FROM prefs WHERE key = ?1", &get_) ||
      !Prepare("SELECT key FROM prefs ORDER BY key", &keys_)) {
    Close();
    return false;
  }
  path_ = path;
  readOnly_ = true;
  return true;
}

bool PrefsStore::Prepare(const char* sql, sqlite3_stmt** out) {
  if (sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK) return true;
  Log::Error("Prefs: cannot open " + path_ + ": " + sqlite3_errmsg(db_));
  return false;
}

void PrefsStore::Fail(const char* what) {
  Log::Error(std::string("Prefs: ") + what + " failed in " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "not open"));
}

void PrefsStore::Close() {
  for (sqlite3_stmt** s : {&get_, &set_, &del_, &keys_}) {
    // Finalizing null does nothing, so this also cleans up after an Open that stopped halfway. It
    // must come before sqlite3_close, which refuses to close a connection that still has
    // statements.
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  readOnly_ = false;
}

// out is changed only when the result is Found.
PrefsRead PrefsStore::Read(const std::string& key, std::string& out) {
  if (!db_) return PrefsRead::Failed;
  StmtUse use{get_};
  if (!BindText(get_, 1, key)) {
    Fail("read");
    return PrefsRead::Failed;
  }
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    // The byte count is asked for after the text, so it measures the UTF-8 form just returned.
    out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
    return PrefsRead::Found;
  }
  if (rc == SQLITE_DONE) return PrefsRead::Absent;
  Fail("read");
  return PrefsRead::Failed;
}

// Absent and Failed both come back as nullopt; a caller that must tell them apart uses Read.
std::optional<std::string> PrefsStore::Get(const std::string& key) {
  std::string v;
  if (Read(key, v) != PrefsRead::Found) return std::nullopt;
  return v;
}

bool PrefsStore::Set(const std::string& key, const std::string& value, bool wait) {
  if (readOnly_) return false;  // told once, when opened
  if (!db_) {
    Fail("write");
    return false;
  }
  // One statement in autocommit mode is one transaction.
  StmtUse use{set_};
  lastWriteBusy_ = false;
  // The timeout belongs to the connection, not the statement, so it drops to 0 for this one step
  // and goes back to 2000 ms before any return. With wait set, a locked file can hold the caller
  // for about that long.
  if (!wait) sqlite3_busy_timeout(db_, 0);
  // A failed bind skips the step and becomes SQLITE_ERROR, so it is logged below like a failed
  // write.
  const int rc = BindText(set_, 1, key) && BindText(set_, 2, value) ? sqlite3_step(set_) : SQLITE_ERROR;
  if (!wait) sqlite3_busy_timeout(db_, kBusyWaitMs);
  if (rc == SQLITE_DONE) return true;
  if (!wait && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)) {
    // Someone else is writing: the caller tries again later instead of waiting here.
    lastWriteBusy_ = true;
    return false;
  }
  Fail("write");
  return false;
}

bool PrefsStore::Has(const std::string& key) { return Get(key).has_value(); }

bool PrefsStore::Delete(const std::string& key) {
  if (readOnly_) return false;
  if (!db_) {
    Fail("delete");
    return false;
  }
  StmtUse use{del_};
  // Deleting a key that is not there also ends in SQLITE_DONE, so it returns true.
  if (!BindText(del_, 1, key) || sqlite3_step(del_) != SQLITE_DONE) {
    Fail("delete");
    return false;
  }
  return true;
}

std::vector<std::string> PrefsStore::Keys() {
  std::vector<std::string> out;
  if (!db_) return out;
  StmtUse use{keys_};
  int rc;
  while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
    out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
  }
  // After an error the keys gathered so far are still returned, so a short list is possible.
  if (rc != SQLITE_DONE) Fail("listing keys");
  return out;
}

namespace {
PrefsStore& GameStore() { return World::Current().Get<PrefsStore>(); }
}  // namespace

std::string Prefs::FilePath() { return Paths::DataDir() + "/prefs.sqlite3"; }

// Null means the file could not be opened. A store that fell back to read-only counts as open, so
// it is not retried for writing until it is closed or the folder changes.
PrefsStore* Prefs::Store() {
  PrefsStore& s = GameStore();
  std::string want = FilePath();
  // Reopen when the data folder moved; retry a failed open on later calls.
  if (!s.IsOpen() || s.path() != want) s.Open(want);
  return s.IsOpen() ? &s : nullptr;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto v = TryGetString(key);
  return v ? *v : defaultValue;
}

std::optional<std::string> Prefs::TryGetString(const std::string& key) {
  PrefsStore* s = Store();
  return s ? s->Get(key) : std::nullopt;
}

PrefsRead Prefs::Read(const std::string& key, std::string& out) {
  PrefsStore* s = Store();
  return s ? s->Read(key, out) : PrefsRead::Failed;
}

bool Prefs::SetString(const std::string& key, const std::string& value, bool wait) {
  PrefsStore* s = Store();
  if (!s) {
    Log::Error("Prefs: cannot store " + key + ": the preferences file is not open");
    return false;
  }
  return s->Set(key, value, wait);
}

bool Prefs::HasKey(const std::string& key) {
  PrefsStore* s = Store();
  return s && s->Has(key);
}

bool Prefs::DeleteKey(const std::string& key) {
  PrefsStore* s = Store();
  return s && s->Delete(key);
}

std::vector<std::string> Prefs::Keys() {
  PrefsStore* s = Store();
  return s ? s->Keys() : std::vector<std::string>{};
}

// Asks the store directly, not through Store, so the question never opens the database.
bool Prefs::LastWriteBusy() { return GameStore().LastWriteBusy(); }

void Prefs::Close() { GameStore().Close(); }

}  // namespace unpark

#pragma once
// Stored preferences: a persistent string key -> string value store, kept in one SQLite database.
// Every write is its own transaction in a write-ahead log with full syncing, so a crash or a kill
// leaves either the old value or the new one, never half of one.
//
// `PrefsStore` is one open database; `Prefs` is the game's store in the data folder
// (Paths::DataDir() + "/prefs.sqlite3"), reopened by itself when the data folder changes.
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace unpark {

// A read tells "no such key" apart from "could not read", so a caller never takes a failed read
// for a first start and overwrites what is there.
enum class PrefsRead { Found, Absent, Failed };

class PrefsStore {
 public:
  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens or creates the database; on failure logs the reason and returns false.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Opened for reading only, because the folder cannot be written: every write returns false.
  bool IsReadOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }

  PrefsRead Read(const std::string& key, std::string& out);
  std::optional<std::string> Get(const std::string& key);
  // wait false: when another connection holds the write lock, give up at once (LastWriteBusy)
  // rather than wait for it.
  bool Set(const std::string& key, const std::string& value, bool wait = true);
  bool LastWriteBusy() const { return lastWriteBusy_; }
  bool Has(const std::string& key);
  bool Delete(const std::string& key);
  // Every key, in byte order.
  std::vector<std::string> Keys();

 private:
  bool Prepare(const char* sql, sqlite3_stmt** out);
  bool OpenReadOnly(const std::string& path);
  void Fail(const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  std::string path_;
  bool readOnly_ = false;
  bool lastWriteBusy_ = false;
  static constexpr int kBusyWaitMs = 2000;
};

class Prefs {
 public:
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static std::optional<std::string> TryGetString(const std::string& key);
  static PrefsRead Read(const std::string& key, std::string& out);
  // False (and logged) when the value could not be stored.
  static bool SetString(const std::string& key, const std::string& value, bool wait = true);
  // The last SetString without waiting found the file locked by another writer.
  static bool LastWriteBusy();
  static bool HasKey(const std::string& key);
  static bool DeleteKey(const std::string& key);
  static std::vector<std::string> Keys();
  static std::string FilePath();
  // Closes the database; the next call opens it again (tests, shutdown, before fork).
  static void Close();

 private:
  static PrefsStore* Store();
};

}  // namespace unpark

/*
 * Tests the SQLite-backed preference store directly, then the global Prefs on top of it. The store
 * tests use real files in temporary folders and cover normal use, paths that cannot be opened, and
 * a fallback that can read but not write. Reads tell an absent key from a failed store, so callers
 * need not mistake a broken file for an empty one. The last test shows that Prefs switches files
 * when the data folder changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

// The folder is emptied first, since a database left by an earlier run would bring its old keys
// along.
fs::path FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("unpark_prefs_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(PrefsStore, StoresReadsListsAndDeletesAnyText) {
  fs::path dir = FreshDir("basic");
  PrefsStore s;
  ASSERT_TRUE(s.Open((dir / "p.sqlite3").string()));
  // Keys and values that would change a query built from text stay plain data.
  const std::string evilKey = "k'); DROP TABLE prefs; --";
  const std::string evilValue = "\"quoted\" 'single' ; \xe4\xb8\xad\xe6\x96\x87 \n line";
  EXPECT_TRUE(s.Set(evilKey, evilValue));
  EXPECT_TRUE(s.Set("b", ""));
  EXPECT_TRUE(s.Set("a", "1"));
  EXPECT_TRUE(s.Set("a", "2"));  // replaces
  EXPECT_EQ(s.Get(evilKey), evilValue);
  // An empty value is stored as a value, unlike the missing key below, which reads as Absent.
  EXPECT_EQ(s.Get("b"), "");
  EXPECT_EQ(s.Get("a"), "2");
  // Keys come back sorted, not in the order they were set, which was evilKey, b, a.
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"a", "b", evilKey}));

  std::string out;
  EXPECT_EQ(s.Read("missing", out), PrefsRead::Absent);
  EXPECT_TRUE(s.Delete("a"));
  EXPECT_FALSE(s.Has("a"));
  EXPECT_TRUE(s.Delete("a"));  // deleting nothing is not an error

  // Survives closing and reopening.
  s.Close();
  ASSERT_TRUE(s.Open((dir / "p.sqlite3").string()));
  EXPECT_EQ(s.Get(evilKey), evilValue);
  fs::remove_all(dir);
}

TEST(PrefsStore, AFileThatCannotBeOpenedIsLoggedAndEveryCallFails) {
  fs::path dir = FreshDir("bad");
  fs::create_directories(dir / "adir.sqlite3");  // a folder where the file should be
  LogCapture cap;
  PrefsStore s;
  EXPECT_FALSE(s.Open((dir / "adir.sqlite3").string()));
  EXPECT_TRUE(cap.HasError("Prefs: cannot open"));
  std::string out;
  // Failed, not Absent: with no open database the store cannot say whether the key exists.
  EXPECT_EQ(s.Read("k", out), PrefsRead::Failed);
  EXPECT_FALSE(s.Set("k", "v"));
  EXPECT_TRUE(s.Keys().empty());
  fs::remove_all(dir);
}

TEST(PrefsStore, AFileThatIsNotADatabaseIsRefused) {
  fs::path dir = FreshDir("junk");
  { std::FILE* f = std::fopen((dir / "p.sqlite3").c_str(), "wb"); std::fputs("this is not sqlite, not at all......", f); std::fclose(f); }
  LogCapture cap;
  PrefsStore s;
  EXPECT_FALSE(s.Open((dir / "p.sqlite3").string()));
  EXPECT_TRUE(cap.HasError("Prefs: cannot open"));
  fs::remove_all(dir);
}

TEST(PrefsStore, AFolderThatCannotBeWrittenStillShowsTheStoredValues) {
  fs::path dir = FreshDir("readonly");
  const std::string path = (dir / "p.sqlite3").string();
  {
    // The inner scope ends the store's life before the -wal folder is made, so SQLite no longer
    // holds a file of that name.
    PrefsStore s;
    ASSERT_TRUE(s.Open(path));
    ASSERT_TRUE(s.Set("basedata", "{\"coin\":77}"));
  }
  // The write-ahead log cannot be made next to the file, as in a folder that refuses writes
  // (which a test run as root cannot otherwise get).
  fs::create_directories(path + "-wal");
  LogCapture cap;
  PrefsStore s;
  // Open still succeeds here, so a caller that means to write has to ask IsReadOnly or check the
  // result of Set.
  ASSERT_TRUE(s.Open(path));
  EXPECT_TRUE(s.IsReadOnly());
  EXPECT_TRUE(cap.HasError("opened read-only"));
  EXPECT_EQ(s.Get("basedata"), "{\"coin\":77}");
  EXPECT_FALSE(s.Set("basedata", "{}"));
  EXPECT_FALSE(s.Delete("basedata"));
  // The one error comes from opening; the refused Set and Delete report by their return value and
  // log nothing more.
  EXPECT_EQ(cap.errors.size(), 1u);
  s.Close();
  fs::remove_all(path + "-wal");
  // With the obstacle gone the same store object opens again, and the refused writes have left the
  // value as it was.
  ASSERT_TRUE(s.Open(path));
  EXPECT_EQ(s.Get("basedata"), "{\"coin\":77}");
  fs::remove_all(dir);
}

TEST(Prefs, FollowsTheDataFolder) {
  fs::path a = FreshDir("dirA"), b = FreshDir("dirB");
  ASSERT_TRUE(Paths::SetDataDir(a.string()));
  EXPECT_TRUE(Prefs::SetString("basedata", "in a"));
  ASSERT_TRUE(Paths::SetDataDir(b.string()));
  // The key set under the first folder must not be visible under the second.
  EXPECT_FALSE(Prefs::HasKey("basedata"));
  EXPECT_EQ(Prefs::GetString("basedata", "none"), "none");
  EXPECT_TRUE(Prefs::SetString("basedata", "in b"));
  ASSERT_TRUE(Paths::SetDataDir(a.string()));
  EXPECT_EQ(Prefs::GetString("basedata"), "in a");
  EXPECT_TRUE(fs::exists(a / "prefs.sqlite3"));
  // Closes the database before its folder is deleted.
  Prefs::Close();
  fs::remove_all(a);
  fs::remove_all(b);
}

}  // namespace
}  // namespace unpark

// A process killed in the middle of saving leaves a store that opens and a record that reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/Prefs.h"
#include "progress/record/UserData.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

TEST(SaveCrash, AKilledWriterNeverLeavesAHalfRecord) {
  fs::path dir = fs::temp_directory_path() / ("unpark_crash_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "prefs.sqlite3").string();
  int read = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child opens its own connection and saves a growing record as fast as it can.
      PrefsStore store;
      if (!store.Open(file)) _exit(2);
      UserData u;
      for (int i = 0;; ++i) {
        u.coin = i;
        u.skins.Add(1000 + i % 900);
        u.difficultyLvs[i % 300] = i % 4;
        u.homeHouses[UserData::HouseKey(1, i % 50)] = _House{i % 5, i};
        if (!store.Set("basedata", u.Serialize())) _exit(3);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60 + 37 * round));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    auto text = store.Get("basedata");
    if (!text) continue;  // killed before the first commit
    ++read;
    UserData u;
    UserDataLoad r = u.Deserialize(*text);
    EXPECT_EQ(r.status, UserDataLoad::Status::Loaded);
    EXPECT_TRUE(r.rejected.empty());
    EXPECT_EQ(u.Serialize(), *text);
  }
  EXPECT_GT(read, 0) << "the writer never committed a record";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace unpark

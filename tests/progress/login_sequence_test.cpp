// The start-up scene opens the game once both the one-second bar and the six loads are done.
#include <cmath>
#include <optional>

#include "engine/Input.h"
#include "engine/Log.h"
#include "progress/record/UserData.h"
#include "tests/progress/login_fixture.h"

namespace unpark {
namespace {

using test::LoginTest;

struct TimingCase {
  const char* what;
  std::map<std::string, double> doneAt;  // seconds; a load not listed never finishes
  double opensAt;                        // seconds; < 0: never
};

// Plays each timetable against the frame clock. With every load done at 0.3 s the bar decides and
// the game opens at 1.0 s; with the sounds at 2.5 s that load decides.
TEST_F(LoginTest, TheGameOpensAtTheLaterOfTheBarAndTheSixthLoad) {
  const std::map<std::string, double> allAt03 = {{"language", 0.3}, {"tables", 0.3}, {"maps", 0.3},
                                                 {"templates", 0.3}, {"models", 0.3}, {"sounds", 0.3}};
  std::map<std::string, double> sixthAt25 = allAt03;
  sixthAt25["sounds"] = 2.5;
  std::map<std::string, double> oneNever = allAt03;
  oneNever.erase("models");
  const TimingCase cases[] = {
      {"all loads done at 0.3 s", allAt03, 1.0},
      {"the sixth load done at 2.5 s", sixthAt25, 2.5},
      {"a load that never calls done", oneNever, -1},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Scenes::Register(Login::kScene, &Login::BuildScene);
    Scenes::Register(Login::kGameScene, [this](Scene&) { ++gameOpens; });
    pending.clear();
    gameOpens = 0;
    frames = 0;
    HoldAllLoads();
    Start();
    std::optional<double> openedAt;
    std::map<std::string, bool> fired;
    // Runs the full four seconds even after the game has opened, so a second opening would show up
    // in gameOpens.
    while (Elapsed() < 4.0) {
      if (!openedAt) {
        // Between the bar's end and the game, the full bar says so.
        if (Elapsed() > 1.05) {
          // The checks leave out 0.95 to 1.05 s, where the bar ends give or take a few frames.
          EXPECT_EQ(NumText(), "loading..100%");
          EXPECT_FLOAT_EQ(BarFill(), 1.0f);
        } else if (Elapsed() > 0.1 && Elapsed() < 0.95) {
          EXPECT_LT(BarFill(), 1.0f);
        }
      }
      for (auto& [name, at] : c.doneAt)
        if (!fired[name] && Elapsed() >= at && pending.count(name)) {
          fired[name] = true;
          pending[name].done();
        }
      // The game may open inside done() or during the frame, so the time is taken on both sides of
      // Step.
      if (gameOpens && !openedAt) openedAt = Elapsed();
      Step();
      if (gameOpens && !openedAt) openedAt = Elapsed();
    }
    EXPECT_LE(gameOpens, 1);
    if (c.opensAt < 0) {
      EXPECT_FALSE(openedAt);
      ASSERT_NE(login(), nullptr);  // the start-up scene stays
      EXPECT_EQ(NumText(), "loading..100%");
    } else {
      ASSERT_TRUE(openedAt);
      // A done call waits for the first frame at or after its time and opening may take another,
      // hence a tolerance in frames.
      EXPECT_NEAR(*openedAt, c.opensAt, 2.5 * backend.step);
    }
  }
}

// Five loads report twice, which makes ten calls but a loadCount of 5. Counting calls would reach
// six at the third load and open the game without the maps.
TEST_F(LoginTest, LoadsThatReportTwiceCountOnce) {
  HoldAllLoads();
  Start();
  Step();
  for (const std::string& name : StartupLoads::Names()) {
    if (name == "maps") continue;
    pending[name].done();
    pending[name].done();
  }
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_EQ(login()->loadCount, 5);
  EXPECT_EQ(gameOpens, 0);
  pending["maps"].done();
  pending["maps"].done();
  Step();
  // A failure from a load that has already reported done must neither stop the opening nor leave a
  // failure in the run.
  pending["maps"].fail("too late");
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(gameOpens, 1);
  EXPECT_TRUE(Login::LastRun().opened);
  EXPECT_TRUE(Login::LastRun().failure.empty());
}

TEST_F(LoginTest, AFailedLoadStopsStartUpAndNamesTheFile) {
  HoldAllLoads();
  LogCapture cap;
  Start();
  Step();
  // The other five loads succeed, so the tables alone decide the outcome.
  for (const std::string& name : StartupLoads::Names())
    if (name != "tables") pending[name].done();
  // Lets the bar get part of the way, so that a bar that stops can be told from one that runs on.
  for (int i = 0; i < 20; ++i) Step();
  const std::string problem = "config/skin.csv:4:2: column \"price\": expected a 32-bit integer";
  pending["tables"].fail(problem);
  float barAtFailure = BarFill();
  pending["tables"].done();  // a late done changes nothing
  for (int i = 0; i < 180; ++i) Step();
  EXPECT_EQ(gameOpens, 0);
  EXPECT_NE(NumText().find("config/skin.csv:4:2"), std::string::npos) << NumText();
  EXPECT_EQ(NumText().find("loading.."), std::string::npos);
  EXPECT_FLOAT_EQ(BarFill(), barAtFailure);  // the bar stopped
  EXPECT_LT(BarFill(), 1.0f);
  EXPECT_TRUE(cap.HasError("config/skin.csv:4:2"));
  EXPECT_EQ(Login::LastRun().failure, problem);
}

TEST_F(LoginTest, TheRecordIsReadBeforeAnyLoadStarts) {
  bool recordSeen = false;
  HoldAllLoads();
  // Replaces one of the held loads, so it has to follow HoldAllLoads, which would overwrite it.
  // The probe notes whether the record exists at the moment the load is asked for.
  StartupLoads::Set("language", [&](StartupDone d, StartupFail f) {
    recordSeen = UserData::user != nullptr && DataManager::Existing() != nullptr;
    pending["language"] = {d, f};
  });
  // Without this, a record that was there before start-up would satisfy the probe.
  UserData::user.reset();
  Start();
  Step();
  EXPECT_TRUE(recordSeen);
  EXPECT_EQ(UserData::user->coin, 500);
}

TEST_F(LoginTest, HooksRunInOrderAndTheLoadTimeIsReportedOnce) {
  std::vector<std::string> calls;
  std::vector<int64_t> reported;
  StartupHooks& h = StartupLoads::Hooks();
  // The text pushed depends on whether the record exists when the hook runs, so the comparison
  // below checks that order too.
  h.analyticsInit = [&] { calls.push_back(UserData::user && DataManager::Existing() ? "analytics after record"
                                                                                    : "analytics"); };
  h.oneLoginTime = [&](int64_t ms) { reported.push_back(ms); };
  h.managers = {{"a", [&] { calls.push_back("a"); }}, {"b", [&] { calls.push_back("b"); }}};
  HoldAllLoads();
  UserData::user.reset();
  Start();
  Step();
  // One frame is enough for the hooks, with all six loads still held.
  EXPECT_EQ(calls, (std::vector<std::string>{"analytics", "a", "b"}));
  for (const std::string& name : StartupLoads::Names()) pending[name].done();
  for (int i = 0; i < 70; ++i) Step();
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(gameOpens, 1);
}

struct FitCase {
  int screenW, screenH;
  float bgScale, iconY;
};

// The ratio is the screen's height over width divided by the picture's. For 1080 x 2700 it is 2700
// / 1920 = 1.40625: the picture scales by that, while the icon stops at 1.2 and sits at 456. For
// 1080 x 1620 it is 0.84375: the picture stays at 1 and the icon comes down to 320.625.
TEST_F(LoginTest, TheLoadingPictureCoversATallerScreenAndTheIconMovesAtMostBy1_2) {
  // The picture is 1080 x 1920 and the icon sits at y = 380 in the shipped layout.
  const FitCase cases[] = {
      {1080, 1920, 1.0f, 380.0f},             // the picture's own aspect
      {1080, 2160, 1.125f, 380.0f * 1.125f},  // taller: scaled up, icon moved by the ratio
      {1080, 2700, 1.40625f, 380.0f * 1.2f},  // much taller: the icon's factor is capped
      {1080, 1620, 1.0f, 380.0f * 0.84375f},  // wider: no scaling, the icon comes down
  };
  // With no load finishing, the start-up scene stays up while its layout is measured.
  HoldAllLoads();
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
    Screen::SetSize(c.screenW, c.screenH);
    Start();
    Step();
    Node* bg = Scenes::FindActiveByName("loadingbg");
    Node* icon = Scenes::FindActiveByName("iocn");
    ASSERT_TRUE(bg && icon);
    EXPECT_NEAR(bg->localScale.x, c.bgScale, 1e-4);
    EXPECT_NEAR(bg->localScale.y, c.bgScale, 1e-4);
    EXPECT_NEAR(icon->localPosition.y, c.iconY, 1e-3);
  }
  Screen::SetSize(720, 1280);
  // A width of zero gives the neutral ratio 1 instead of a division by zero.
  EXPECT_FLOAT_EQ(Login::FitRatio(0, 100, 10, 10), 1.0f);
  EXPECT_FLOAT_EQ(Login::IconFactor(3.0f), 1.2f);
}

// The percentage is cut, not rounded: 0.999 gives 99.9 and shows 99%, so the text does not claim
// 100% early.
TEST_F(LoginTest, ProgressTextShowsTheWholePercent) {
  EXPECT_EQ(Login::ProgressText(0), "loading..0%");
  EXPECT_EQ(Login::ProgressText(0.999f), "loading..99%");
  EXPECT_EQ(Login::ProgressText(1), "loading..100%");
}

}  // namespace
}  // namespace unpark

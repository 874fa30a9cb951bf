// The consent flow: the reset rules day by day, the remote switch, the test devices, the
// decisions reported, and the retry of a failed update on return to the foreground.
#include "engine/Prefs.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "services/standin/ConsentWindow.h"
#include "services/AnalyticsConsentGate.h"
#include "services/AnalyticsManager.h"
#include "services/CMPManager.h"
#include "services/TelemetryManager.h"
#include "tests/services/standin_fixture.h"

namespace unpark {
namespace {

// One launch a day from the first consent day (day 0), purpose 1 declined every time: the days
// the player is asked again. Each re-ask is a decision that day.
std::vector<int> ResetDays(const CMPResetRule& rule, int last) {
  // Both dates start on day 0, as if the first consent had just been recorded. The loop has to
  // move them itself, because IsNeedReset just answers the question for the values it is given.
  std::optional<int64_t> interval = 0, phase2 = 0;
  std::vector<int> days;
  for (int d = 1; d <= last; ++d)
    if (CMPManager::IsNeedReset(rule, d, 0, interval, phase2)) {
      // The re-ask counts as a decision made on day d, so both dates move to d and the next gap is
      // measured from here. Without that step, later days would still be measured from day 0.
      days.push_back(d);
      interval = phase2 = d;
    }
  return days;
}

TEST(CMPResetRules, TheDefaultsReaskInBothPhases) {
  CMPResetRule rule = CMPResetRule::FromJson(CMPResetRule::kDefaultJson);
  // Two phases show in the gaps: 2, 4 and 6 are two days apart, then 13, 20 and 27 are seven
  // apart, the first of them counted from the re-ask on day 6.
  EXPECT_EQ(ResetDays(rule, 27), (std::vector<int>{2, 4, 6, 13, 20, 27}));
  // On a day with a re-ask every further launch asks again.
  EXPECT_TRUE(CMPManager::IsNeedReset(rule, 13, 0, 13, 13));
  // One day after the re-ask on day 13 the seven-day gap has just begun.
  EXPECT_FALSE(CMPManager::IsNeedReset(rule, 14, 0, 13, 13));
}

// Each rule is run over 21 days. Keys left out of the JSON keep their default behaviour: with just
// phase2_switch off, the days 2, 4 and 6 of the first phase remain and nothing follows. With
// phase1_switch off, the seven-day gap runs from day 0 and gives 7, 14 and 21.
TEST(CMPResetRules, SwitchesAndTheFirstDay) {
  struct Case {
    const char* json;
    std::vector<int> days;
  };
  const Case cases[] = {
      {R"({"phase1_switch": false, "phase2_switch": false})", {}},
      {R"({"phase2_switch": false})", {2, 4, 6}},
      {R"({"phase1_switch": false})", {7, 14, 21}},
      {R"({"phase1": 3, "phase1_interval": 1, "phase2": 0})", {1, 2, 3}},
      {"not json", {2, 4, 6, 13, 20}},  // the defaults
  };
  for (const Case& c : cases) EXPECT_EQ(ResetDays(CMPResetRule::FromJson(c.json), 21), c.days) << c.json;
  // Here today and the first consent day are both 5, while the other two dates lie two days back.
  // No rule may ask again on the day of the first consent, not even the one with an interval of 1.
  for (const Case& c : cases) EXPECT_FALSE(CMPManager::IsNeedReset(CMPResetRule::FromJson(c.json), 5, 5, 3, 3)) << c.json;
}

// Days are whole numbers counted from 1970-01-01, and the record keeps them as text, so the two
// conversions must undo each other exactly.
TEST(CMPDays, DaysAreStoredAsDatesAndBadTextIsNoDate) {
  EXPECT_EQ(CMPManager::DayText(0), "1970-01-01");
  EXPECT_EQ(CMPManager::DayText(20812), "2026-12-25");
  // The values sit on calendar edges: 59 is 1 March 1970, right after a 28-day February, and 11016
  // is 29 February 2000, a leap day in a century year.
  for (int64_t d : {0, 59, 60, 11016, 20812, 40000}) EXPECT_EQ(CMPManager::ParseDay(CMPManager::DayText(d)), d);
  // Refused are an empty text, a day its month lacks, a month past 12, a trailing character and
  // another field order. The result is an empty optional, not day 0, which is a valid date.
  for (const char* bad : {"", "2026-02-30", "2026-13-01", "2026-12-25x", "12/25/2026"})
    EXPECT_FALSE(CMPManager::ParseDay(bad)) << bad;
}

// Gives each test an empty player record and one call that starts the consent flow against
// scripted services. Tests that need several starts call Fresh and replace the record between
// them.
class ConsentTest : public test::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // UserData::user is static and outlives a test, so consent days left by an earlier test would
    // change whether the player is asked.
    UserData::user = std::make_unique<UserData>();
  }
  // Starts the flow; answers collects every OnComplected.
  void Start(const std::string& script = "{}") {
    // The scripted services must be installed before anything below initialises and calls them.
    Install(script);
    // A test may call Start more than once, and each start is judged by its own answers.
    answers.clear();
    AnalyticsManager::Ins()->Init();
    Seconds(1.5);  // the analytics service is up
    CMPManager* m = CMPManager::Ins();
    // The listener is added before Init so that an answer given during Init is collected too.
    m->OnComplected.push_back([this](bool can) { answers.push_back(can); });
    m->Init();
  }
  // Dates are given relative to today, so the expectations don't depend on the date of the run.
  std::string Day(int fromToday) { return CMPManager::DayText(CMPManager::Today() + fromToday); }
  // Picks the consent events out of the event log by their prefix, in the order written. The log
  // file is read from the start, so the result covers everything since the data folder was last
  // emptied.
  std::vector<std::string> CmpEvents() const {
    std::vector<std::string> v;
    for (const auto& n : EventNames())
      if (n.rfind("CMP_", 0) == 0) v.push_back(n);
    return v;
  }
  std::vector<bool> answers;
};

TEST_F(ConsentTest, AnEmptySwitchRunsTheCheckAndOnlyAnotherValueSkipsIt) {
  struct Case {
    const char* value;
    bool asks;
  };
  for (const Case& c : {Case{"", true}, Case{"true", true}, Case{"false", false}, Case{"1", false}}) {
    SCOPED_TRACE(c.value);
    Fresh();
    UserData::user = std::make_unique<UserData>();
    // The empty case stores nothing, so it tests a missing key. The value has to be written after
    // Fresh, which deletes the data folder, and before Start, which reads it.
    if (*c.value) Prefs::SetString("remote.CMP_SWITCH_GP", c.value);
    Start();
    Seconds(1);
    EXPECT_EQ(Calls("consent", "RequestUpdate").size(), c.asks ? 1u : 0u);
    EXPECT_EQ(answers, std::vector<bool>{true});  // granted, or not asked
    EXPECT_EQ(AnalyticsConsentGate::Allowed(), true);
    // A first consent day is recorded when the check ran. A skipped check leaves it empty although
    // ads are allowed, so no decision is invented for the player.
    EXPECT_EQ(UserData::user->firstInstallDay.empty(), !c.asks);
  }
}

TEST_F(ConsentTest, TestDevicesComeFromTheSettingsOrTheRemoteValueAndOnlyTheirCountIsLogged) {
  Start();
  Seconds(1);
  auto update = Calls("consent", "RequestUpdate");
  ASSERT_EQ(update.size(), 1u);
  // Both devices of the fixture's settings are passed on, since no remote value is set and "open"
  // is 1 there.
  EXPECT_EQ(update[0]["args"]["testDevices"], 2);
  EXPECT_EQ(update[0]["args"]["debugGeographyEea"], true);
  for (const auto& l : log) EXPECT_EQ(l.find("DEVICE-test"), std::string::npos) << l;
  EXPECT_TRUE(Logged("CMPManager---Init--=========CMP_TEST_DEVICES: 2 devices"));

  Fresh();
  UserData::user = std::make_unique<UserData>();
  // The remote value takes the place of the settings. Its "open" is 0, so the count below is 0
  // although one device is listed.
  Prefs::SetString("remote.CMP_TEST_DEVICES_GP", R"({"open": 0, "devices": ["x"]})");
  Start(R"({"consent": {"required": false}})");
  Seconds(1);
  update = Calls("consent", "RequestUpdate");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0]["args"]["testDevices"], 0);
  EXPECT_TRUE(Calls("consent", "FormAnswered").empty());  // not asked where consent is not required
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ConsentTest, AFirstDecisionIsRecordedAndAReaskThatGrantsReportsTheChange) {
  Start();
  Seconds(1);
  EXPECT_EQ(UserData::user->firstInstallDay, Day(0));
  // A first decision sets the interval date together with the first consent day, so the wait for a
  // re-ask starts today.
  EXPECT_EQ(UserData::user->intervalDay, Day(0));
  EXPECT_EQ(CmpEvents(), std::vector<std::string>{"CMP_purpose_1_On"});

  // Two days after a declined first answer the player is asked again, and now agrees.
  Fresh();
  UserData::user = std::make_unique<UserData>();
  // All three dates lie two days back, which is exactly when the default rule asks for the first
  // time.
  UserData::user->firstInstallDay = UserData::user->intervalDay = UserData::user->curPhase2Day = Day(-2);
  // The text holds one digit per purpose, purpose 1 first. All zeros stand for the earlier refusal
  // that the new answer is compared with.
  Prefs::SetString("IABTCF_PurposeConsents", "00000000000");
  Start();
  Seconds(1);
  // The old consent is reset once before the new question.
  EXPECT_EQ(Calls("consent", "Reset").size(), 1u);
  EXPECT_EQ(UserData::user->intervalDay, Day(0));
  // The new decision is reported as on the first day, followed by the change from off to on. The
  // first start above had no earlier refusal and so reports no change.
  EXPECT_EQ(CmpEvents(), (std::vector<std::string>{"CMP_purpose_1_On", "CMP_purpose_1_OffToOn"}));
}

TEST_F(ConsentTest, ADeniedAnswerKeepsAdsAndAnalyticsOffAndTheStringOutOfTheLog) {
  Start(R"({"consent": {"answer": "denied"}})");
  Seconds(1);
  // A refusal still completes the flow; it calls back with false.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(AnalyticsConsentGate::Allowed(), false);
  EXPECT_EQ(TelemetryManager::Ins().mPurposes, "00000000000");
  // The purposes are held in memory, as checked above, but no log line may contain them.
  for (const auto& l : log) EXPECT_EQ(l.find("00000000000"), std::string::npos) << l;
}

TEST_F(ConsentTest, AFailedUpdateIsRetriedOnReturnToTheForegroundUntilAFirstConsent) {
  Start(R"({"consent": {"update": "error"}})");
  Seconds(1);
  // A failed update completes with false, so whoever waits for the answer is not held up.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(CMPManager::Ins()->isErrorForm);
  CMPManager::Ins()->OnForeground();
  Seconds(1);
  // The first return to the foreground sends a second request, because no consent day has been
  // recorded yet.
  EXPECT_EQ(Calls("consent", "RequestUpdate").size(), 2u);
  // The day is set by hand, as a decision yesterday would have left it. The next return must then
  // send nothing, and the count stays at 2.
  UserData::user->firstInstallDay = Day(-1);
  CMPManager::Ins()->OnForeground();
  Seconds(1);
  EXPECT_EQ(Calls("consent", "RequestUpdate").size(), 2u);
}

TEST_F(ConsentTest, WithoutNetworkTheCheckWaitsForIt) {
  Start(R"({"network": [{"at": 0, "on": false}, {"at": 3.5, "on": true}]})");
  // Start has already run 1.5 seconds, so this stops at 3.4, just before the network comes on at
  // 3.5. The next wait ends at 4.9.
  Seconds(1.9);
  EXPECT_TRUE(Calls("consent", "RequestUpdate").empty());
  EXPECT_TRUE(answers.empty());
  Seconds(1.5);
  EXPECT_EQ(Calls("consent", "RequestUpdate").size(), 1u);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
}  // namespace unpark

namespace unpark {
namespace {

// The form of ours, when the script leaves the answer to the player: the buttons pressed and the
// purposes stored.
TEST_F(ConsentTest, OurConsentWindowAsksThePlayer) {
  // The third and fourth cases press purpose1Btn once and twice. One press turns the first digit
  // to 0, which alone is enough to deny ads, and a second press brings it back to 1.
  struct Case {
    std::vector<const char*> presses;
    const char* purposes;
    bool ads;
  };
  const Case cases[] = {
      {{"agreeBtn"}, "11111111111", true},
      {{"declineBtn"}, "00000000000", false},
      {{"manageBtn", "purpose1Btn", "saveBtn"}, "01111111111", false},
      {{"manageBtn", "purpose1Btn", "purpose1Btn", "saveBtn"}, "11111111111", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses.size());
    Fresh();
    UserData::user = std::make_unique<UserData>();
    // Fresh makes a new World, so the scene roots are built for each case, before Start, because
    // the window is looked up under their canvas.
    UIBase::CreateSceneRoots();
    Start(R"({"consent": {"answer": "ask"}})");
    Seconds(1);
    Node* canvas = UIBase::Ins()->GetCurCanvas();
    ASSERT_TRUE(canvas);
    Node* window = canvas->FindChild(ConsentWindow::kName);
    ASSERT_TRUE(window);
    EXPECT_TRUE(answers.empty());  // nothing goes on until the player answers
    for (const char* name : c.presses) {
      Node* b = window->FindDeep(name);
      // A button must be visible at the moment it is pressed, so this also checks that pressing
      // manageBtn leads to the purpose and save buttons.
      ASSERT_TRUE(b && b->activeInHierarchy()) << name;
      b->GetComponent<NewButton>()->onClick.Invoke();
    }
    // The window gets two frames to go away before the canvas is searched for it.
    Frames(2);
    EXPECT_FALSE(canvas->FindChild(ConsentWindow::kName));
    EXPECT_EQ(Prefs::GetString("IABTCF_PurposeConsents"), c.purposes);
    EXPECT_EQ(answers, std::vector<bool>{c.ads});
  }
}

}  // namespace
}  // namespace unpark

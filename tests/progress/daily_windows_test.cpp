// The daily windows on a headless screen with the shipped templates and tables: each opens,
// scrolls and closes by its button and by the back action; what their buttons save and start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "progress/rules/ExtraRewardRules.h"
#include "progress/screens/ChristmasUI.h"
#include "progress/screens/DifficultyUI.h"
#include "progress/screens/ExtraRewardUI.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"
#include "progress/screens/RewardUI.h"
#include "progress/screens/SignUI.h"
#include "progress/screens/TaskUI.h"
#include "tests/framework/ui_fixture.h"
#include "tests/progress/daily_fixture.h"

namespace unpark {
namespace {

// Runs the windows on one record held by rec. The helpers open a window, wait until its component
// is there and touch is free, and hand it to the test. Events of interest are noted in log in the
// order they are sent, so a test can check both which came and which came first.
class DailyWindowsTest : public test::UIWorld {
 protected:
  void SetUp() override {
    UIWorld::SetUp();
    for (auto reg : {&DifficultyUI::RegisterBehaviour, &SignUI::RegisterBehaviour, &TaskUI::RegisterBehaviour,
                     &ExtraRewardUI::RegisterBehaviour, &ChristmasUI::RegisterBehaviour, &RewardUI::RegisterBehaviour})
      reg();
    // The table store is shared by the whole process, so it is emptied before loading. Otherwise
    // rows left by an earlier test could mix with the shipped ones.
    CsvManager::Ins().csvDatas.clear();
    test::LoadShippedTable<TaskData>();
    test::LoadShippedTable<TDifficultyLv>();
    test::LoadShippedTable<ExtraRewardData0>();
    test::LoadShippedTable<ExtraRewardData1>();
    test::LoadShippedTable<ExtraRewardData2>();
    test::LoadShippedTable<ChristmasData>();
    test::LoadShippedTable<TSkin>();
    rec.Install();
    // 09:00 UTC on 2023-12-22. The clock has to be set before InitFirstLogin, which compares it
    // with the last login to decide whether a new day starts.
    rec.clock->Set(1703203200000 + 9 * 3600000);
    u().InitFirstLogin();
    // The listeners hold their own share of the vector, so it stays alive for as long as one of
    // them is registered, even past the end of the fixture.
    LocalEvent::On("start_game", "test", [l = log] { l->push_back("start_game"); }, nullptr);
    LocalEvent::On("syncdata", "test", [l = log] { l->push_back("syncdata"); }, nullptr);
    LocalEvent::On("show_boxnovice", "test", [l = log] { l->push_back("show_boxnovice"); }, nullptr);
  }
  void TearDown() override {
    UserData::user.reset();
    UIWorld::TearDown();
  }
  UserData& u() { return rec.u(); }
  int Count(const std::string& e) const { return int(std::count(log->begin(), log->end(), e)); }
  bool Idle() const { return !ui->IsTouchLock(); }

  // The page is child 0 of the moved content, and the component is looked up afresh at each poll.
  // The result of Until is dropped: the caller gets null if the page did not appear in time, but a
  // page that appeared and kept touch locked is still returned.
  template <typename T>
  T* OpenPage(const char* path) {
    ui->MoveWinAinm(path, false);
    T* page = nullptr;
    Until([&] {
      Node* c = ui->GetCurMoveContent();
      Node* p = c && c->childCount() ? c->child(0) : nullptr;
      page = p ? p->GetComponent<T>() : nullptr;
      return page && Idle();
    });
    return page;
  }
  bool PageGone() {
    return Until([&] { return ui->GetCurMoveContent() == nullptr && Idle(); });
  }
  // Unlike a page, a popup carries its component on the content node itself, so no child is looked
  // up here.
  template <typename T>
  T* OpenPop(const char* path) {
    ui->ShowPOPWin(path);
    T* w = nullptr;
    Until([&] {
      Node* c = ui->GetCurPOPContent();
      w = c ? c->GetComponent<T>() : nullptr;
      return w && Idle();
    });
    return w;
  }
  test::DailyRecord rec;
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(DailyWindowsTest, EachPageOpensScrollsAndClosesByItsButtonAndByBack) {
  u().ordinarylv = 300;  // every challenge reachable: a long list
  // OpenPage needs a different type for each page. The function hides that type and returns the
  // bare node, so one loop can serve them all.
  struct Page {
    const char* path;
    std::function<Node*()> open;
  };
  const Page pages[] = {
      {DifficultyUI::kTemplate, [this] { auto* p = OpenPage<DifficultyUI>(DifficultyUI::kTemplate); return p ? p->node() : nullptr; }},
      {TaskUI::kTemplate, [this] { auto* p = OpenPage<TaskUI>(TaskUI::kTemplate); return p ? p->node() : nullptr; }},
      {ChristmasUI::kTemplate, [this] { auto* p = OpenPage<ChristmasUI>(ChristmasUI::kTemplate); return p ? p->node() : nullptr; }},
  };
  for (const Page& p : pages)
    for (bool byBack : {false, true}) {
      SCOPED_TRACE(std::string(p.path) + (byBack ? " by back" : " by its button"));
      Node* page = p.open();
      ASSERT_NE(page, nullptr);
      Node* view = page->FindDeep("scrollView");
      auto* sv = view ? view->GetComponent<ScrollView>() : nullptr;
      ASSERT_NE(sv, nullptr);
      Node* content = sv->content();
      ASSERT_NE(content, nullptr);
      EXPECT_GT(content->childCount(), 0);
      // A list that fits its view has nowhere to scroll to, so the wheel step runs only when the
      // content is taller than the view.
      const bool overflows = RectTransform::RectOf(content).h > RectTransform::RectOf(view).h;
      // One side is made a std::string so that the text is compared; two plain char pointers would
      // compare addresses.
      if (p.path == std::string(DifficultyUI::kTemplate)) {
        EXPECT_TRUE(overflows);  // thirty entries
      }
      if (overflows) {
        const float y = content->localPosition.y;
        Input::QueueWheel({Center(view), -2});
        Frames(2);
        EXPECT_GT(content->localPosition.y, y);  // the list moved up
      }
      if (byBack) EXPECT_TRUE(ui->OnBack());
      else Click(page->FindDeep("closeBtn"));
      EXPECT_TRUE(PageGone());
    }
}

TEST_F(DailyWindowsTest, ChallengeListSavesEveryChangeOfLevelBeforeStartingIt) {
  u().ordinarylv = 40;
  u().coin = 300;  // exactly the second challenge's price
  DifficultyUI* d = OpenPage<DifficultyUI>(DifficultyUI::kTemplate);
  ASSERT_NE(d, nullptr);
  // Entries are counted from 1 but the record counts challenges from 0: Entry(2) is checked
  // through GetDifficultyStar(1) and starts as lv 1.
  Node* second = d->Entry(2);
  ASSERT_NE(second, nullptr);
  Node* unlock = second->FindDeep("unlock");
  ASSERT_TRUE(unlock && unlock->activeInHierarchy());
  Click(unlock);
  EXPECT_EQ(u().coin, 0);
  EXPECT_EQ(u().GetDifficultyStar(1), 0);
  Node* play = second->FindDeep("play");
  ASSERT_TRUE(play && play->activeInHierarchy());
  EXPECT_FALSE(unlock->activeInHierarchy());
  // Clears whatever the purchase sent, so the exact list below covers the play press alone. The
  // save has to come first, or the level would start before the change to it is stored.
  log->clear();
  Click(play);
  EXPECT_EQ(u().emlvt, EmLvType::DIFFICULTY);
  EXPECT_EQ(u().lv, 1);
  EXPECT_EQ(*log, (std::vector<std::string>{"syncdata", "start_game"}));
  EXPECT_TRUE(PageGone());

  // Closed from inside the challenge: back to the ordinary level, saved first. By back as well.
  for (bool byBack : {false, true}) {
    // In the first round lv is still 1 from the play press, and closing has to bring back
    // ordinarylv, 40. Setting emlvt again puts the second round inside a challenge too.
    u().emlvt = EmLvType::DIFFICULTY;
    d = OpenPage<DifficultyUI>(DifficultyUI::kTemplate);
    ASSERT_NE(d, nullptr);
    log->clear();
    byBack ? (void)ui->OnBack() : d->OnClose();
    EXPECT_EQ(*log, (std::vector<std::string>{"syncdata", "start_game"}));
    EXPECT_EQ(u().emlvt, EmLvType::ORDINARY);
    EXPECT_EQ(u().lv, 40);
    EXPECT_TRUE(PageGone());
  }
  // From an ordinary level closing starts nothing.
  d = OpenPage<DifficultyUI>(DifficultyUI::kTemplate);
  ASSERT_NE(d, nullptr);
  log->clear();
  // The loop left emlvt at ORDINARY. Only start_game is counted, after the page has gone, so one
  // sent late during the closing would be caught too, while a mere syncdata is accepted.
  d->OnClose();
  EXPECT_TRUE(PageGone());
  EXPECT_EQ(Count("start_game"), 0);
}

TEST_F(DailyWindowsTest, SignInPaysOnceAndEitherWayOfClosingAsksForTheBoxHint) {
  for (bool claim : {true, false}) {
    SCOPED_TRACE(claim ? "claimed" : "closed by back");
    *UserData::user = UserData{};
    // Each round begins with a blank record and its own daily reset, so the sign-in of the first
    // round does not block or inflate the second.
    u().InitFirstLogin();
    const int coins = u().coin;
    log->clear();
    SignUI* s = OpenPop<SignUI>(SignUI::kTemplate);
    ASSERT_NE(s, nullptr);
    if (claim) {
      Node* btn = s->node()->FindDeep("claimBtn");
      Click(btn);
      Click(btn);  // a second press is ignored
      // Either reason is enough for the second press to do nothing: touch is locked or the button
      // is hidden. Had it counted, signDays would be 2 and the coins 100 higher instead of 50.
      EXPECT_TRUE(ui->IsTouchLock() || !btn->activeInHierarchy());
    } else {
      EXPECT_TRUE(ui->OnBack());
    }
    ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr || !ui->GetCurPOPWin()->activeSelf(); }, 200));
    // Two more frames leave room for a hint sent just after the window closes, and for a second
    // one that would make the count wrong.
    Frames(2);
    EXPECT_EQ(u().signDays, claim ? 1 : 0);
    EXPECT_EQ(u().coin, coins + (claim ? 50 : 0));
    EXPECT_EQ(Count("show_boxnovice"), 1);
  }
}

TEST_F(DailyWindowsTest, TrackChestsStandEvenlyWithRoomForTheirNumbersAndTheBarReachesEachAtItsTarget) {
  DifficultyUI* d = OpenPage<DifficultyUI>(DifficultyUI::kTemplate);
  ASSERT_NE(d, nullptr);
  Node* track = d->node()->FindDeep("extraReward");
  Node* content = track->FindDeep("content");
  const auto rows = CsvManager::Ins().FindExtraReward(rules::TrackTable(u(), rules::Track::Challenge));
  ASSERT_GE(rows.size(), 3u);
  ASSERT_EQ(size_t(content->childCount()), rows.size());
  // The shipped targets grow fast (3, 6, 9 ... 90): by value the first chests would pile up.
  float step = 0;
  for (int i = 1; i < content->childCount(); ++i) {
    // The first gap becomes the measure for all later ones, within half a unit. A gap must also be
    // at least as wide as the chest's number, so neighbouring numbers do not run into each other.
    const float gap = pagekit::Pos(content->child(i)).x - pagekit::Pos(content->child(i - 1)).x;
    if (i == 1) step = gap;
    EXPECT_NEAR(gap, step, 0.5f) << "chest " << i;
    EXPECT_GE(gap, pagekit::Size(content->child(i)->FindDeep("num")).x) << "chest " << i << "'s number";
  }
  const size_t n = rows.size();
  EXPECT_FLOAT_EQ(rules::TrackFill(0, rows), 0);
  // Progress beyond the last target must stop at a full bar; twice the target stands for any
  // overshoot.
  EXPECT_FLOAT_EQ(rules::TrackFill(rows.back()->target * 2, rows), 1);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE("chest " + std::to_string(i));
    EXPECT_FLOAT_EQ(rules::TrackFill(rows[i]->target, rows), rules::ChestPlace(i, n));
    // Halfway to a chest is halfway along its stretch of the bar.
    const int32_t prev = i ? rows[i - 1]->target : 0;
    // The fill takes whole numbers, so a stretch of odd length has no exact middle and is skipped:
    // from 3 to 6 it would be 4.5. For a stretch from 20 to 30 leading to the third of ten chests,
    // 25 has to give 2.5 / 10 = 0.25.
    if ((rows[i]->target - prev) % 2 == 0) {
      EXPECT_FLOAT_EQ(rules::TrackFill((prev + rows[i]->target) / 2, rows), (float(i) + 0.5f) / float(n));
    }
  }
}

TEST_F(DailyWindowsTest, TheTaskTracksLastChestResetsTheTrackEvenWhenThePageClosesAtOnce) {
  u().taskExtraRewardScore = 20;
  // Chests 1 to 4 count as taken, which leaves chest 5 as the one that completes the track.
  for (int id : {1, 2, 3, 4}) u().taskExtraReward.Add(id);
  TaskUI* t = OpenPage<TaskUI>(TaskUI::kTemplate);
  ASSERT_NE(t, nullptr);
  auto* track = t->node()->FindDeep("extraReward")->GetComponent<ExtraRewardUI>();
  ASSERT_NE(track, nullptr);
  // The chest is opened and the page closed with no frame in between, so the reset must not depend
  // on the page living through the chest's animation.
  track->OnChest(5);
  t->OnCloseBtn();
  EXPECT_TRUE(PageGone());
  ui->ClosePOPWin(nullptr, true);  // the skin window of the last chest, if it opened
  // Gives delayed steps time to finish before the final state is read: the track is empty, the
  // score is zero, and one completed round is counted.
  Frames(120);
  EXPECT_TRUE(u().taskExtraReward.empty());
  EXPECT_EQ(u().taskExtraRewardScore, 0);
  EXPECT_EQ(u().taskExtraRewardCount, 1);
  EXPECT_TRUE(Idle());
}

TEST_F(DailyWindowsTest, TaskClaimsPayAtThePressAndRefreshTheClaimsTask) {
  // Progress is measured from the values noted at the daily reset, so the record is raised
  // relative to them rather than set to fixed numbers.
  u().ordinarylv = u().taskPassOrdinaryLevel + 20;
  u().playSlotCount = u().taskPlaySlotCount + 1;
  TaskUI* t = OpenPage<TaskUI>(TaskUI::kTemplate);
  ASSERT_NE(t, nullptr);
  Node* claims = t->Row(5);
  ASSERT_NE(claims, nullptr);
  EXPECT_TRUE(claims->FindChild("notBtn")->activeInHierarchy());
  const int coins = u().coin;
  for (int id : {1, 2, 3}) {
    Node* get = t->Row(id)->FindChild("getBtn");
    ASSERT_TRUE(get->activeInHierarchy()) << id;
    Click(get);
  }
  EXPECT_EQ(u().coin, coins + 50 + 300);
  EXPECT_EQ(u().tasks.Count(), 3u);
  // This is the node fetched before the presses, so its row has to be refreshed in place. Three
  // claims of the four it asks for are not yet enough to finish it.
  EXPECT_EQ(gameui::GetText(claims->FindChild("progress")), "3/4");
  t->OnCloseBtn();
  EXPECT_TRUE(PageGone());
}

TEST_F(DailyWindowsTest, SockShopReleasesItsTouchLockWhateverBecomesOfTheSkinWindow) {
  u().sock = 1000;
  for (bool closeAtOnce : {false, true}) {
    SCOPED_TRACE(closeAtOnce ? "page closed at once" : "window shown");
    ChristmasUI* c = OpenPage<ChristmasUI>(ChristmasUI::kTemplate);
    ASSERT_NE(c, nullptr);
    // RowCount() stands for "not found" and makes the assertion after the loop fail. The search
    // takes the first row whose skin is not yet received, so the second round passes over a skin
    // the first one completed.
    size_t skinRow = c->RowCount();
    auto table = CsvManager::Ins().GetCsvFileDatas<ChristmasData>();
    size_t i = 0;
    for (const auto& [id, row] : *table) {
      if (row->skin > 0 && !u().IsReceiveSkin(row->skin)) {
        skinRow = i;
        break;
      }
      ++i;
    }
    ASSERT_LT(skinRow, c->RowCount());
    c->OnBuy(skinRow);
    // OnBuy takes the lock before it returns. Looking it up by its own key keeps other holders of
    // the touch lock from hiding a leak.
    EXPECT_TRUE(ui->touchLocks().count(ChristmasUI::kLock));
    if (closeAtOnce) c->OnClose();
    ASSERT_TRUE(Until([&] { return !ui->touchLocks().count(ChristmasUI::kLock); }, 200));
    // The skin window, answered once its own animation is over.
    ASSERT_TRUE(Until([&] { return Idle() && ui->GetCurPOPContent(); }, 300));
    ui->GetCurPOPContent()->GetComponent<RewardUI>()->OnOKBtn();
    ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr || !ui->GetCurPOPWin()->activeSelf(); }, 200));
    // In the other round the page was closed right after the purchase, so here it is closed only
    // if it is still open.
    if (!closeAtOnce) c->OnClose();
    EXPECT_TRUE(PageGone());
  }
}

TEST_F(DailyWindowsTest, ASkinWindowTakenDownMidwayGivesTheInputBack) {
  // A completed skin holds the input while its bar fills; the window is then destroyed from outside.
  rules::SkinReward whole;
  whole.skinId = 1002;
  whole.before = 0;
  whole.after = whole.need = 1;
  // The reward is captured by value, so the callback does not depend on this local when it runs.
  // Going from 0 to 1 of 1 makes the skin complete, the case that holds the input.
  ui->ShowPOPWin(RewardUI::kTemplate, [whole](Node* c) { c->GetComponent<RewardUI>()->InitKept(whole, nullptr); });
  ASSERT_TRUE(Until([&] { return ui->touchLocks().count("reward_turnnode") > 0; }, 200));
  ui->GetCurPOPContent()->Destroy();
  // The condition is never true, so Until simply runs to its limit of 5 and gives the destruction
  // time to take effect.
  Until([] { return false; }, 5);
  EXPECT_EQ(ui->touchLocks().count("reward_turnnode"), 0u);
}

}  // namespace
}  // namespace unpark

// The packaged result window on a headless screen: its answers pay through the wallet, once, and the
// extra star is kept even when the window goes before its stars have landed.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "engine/ui/Widgets.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "progress/screens/BigcarLvUI.h"
#include "progress/screens/BossLvUI.h"
#include "progress/screens/DifficultyUI.h"
#include "progress/screens/ExtraRewardUI.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/ResultUI.h"
#include "progress/screens/ResultUIFlow.h"
#include "progress/screens/RewardUI.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"
#include "tests/framework/ui_fixture.h"

namespace unpark {
namespace {

// Opens the packaged windows through the UI manager and drives them by their answers, the back
// button and passing frames, then reads the outcome from the record, the wallet count and the node
// tree. Behaviours are registered in SetUp, before a window is shown, and UserData::user gets a
// new record, which the tests inspect after the windows have acted on it. Windows appear over
// several frames, so tests wait with Until before touching them. A window can also go away while a
// test still holds a pointer to it, which is why weak references are used where an answer may
// close it.
class ResultWindowTest : public test::UIWorld {
 protected:
  void SetUp() override {
    UIWorld::SetUp();
    ResultUI::RegisterBehaviour();
    RewardUI::RegisterBehaviour();
    BossLvUI::RegisterBehaviour();
    BigcarLvUI::RegisterBehaviour();
    DifficultyUI::RegisterBehaviour();
    ExtraRewardUI::RegisterBehaviour();
    CsvManager::Ins().csvDatas.clear();
    MapConfig::Ins().mapTiles.clear();
    UserData::user = std::make_unique<UserData>();
    // The wallet keeps its own count: a coin written to the record past it shows.
    Wallet::Hooks h;
    h.get = [this](Currency) { return wallet; };
    h.set = [this](Currency, int v) { wallet = v; };
    Wallet::SetHooks(std::move(h));
  }
  void TearDown() override {
    UserData::user.reset();
    UIWorld::TearDown();
  }
  // Stores a table with a single row. Row ids count from 1 while levels count from 0, so boss
  // level 0 needs row 1 and challenge level 2 needs row 3.
  template <typename Row>
  static void Row1(int id, int coin) {
    CsvTable<Row> rows;
    auto r = std::make_shared<Row>();
    r->id = id;
    r->coin = coin;
    rows.Put(id, r);
    CsvManager::Ins().Store(std::move(rows));
  }
  // Shows the window and waits until its component is the current popup's. Returns null if it does
  // not come in time, so callers must check the result before using it.
  ResultUI* Open(bool win, int stars) {
    ui->ShowPOPWin(ResultUI::kTemplate, [win, stars](Node* content) {
      if (ResultUI* r = content ? content->GetComponent<ResultUI>() : nullptr) r->InitResult(win, stars, -1);
    });
    ResultUI* r = nullptr;
    Until([&] {
      Node* c = ui->GetCurPOPContent();
      r = c ? c->GetComponent<ResultUI>() : nullptr;
      return r != nullptr;
    });
    return r;
  }
  int wallet = 0;
};

TEST_F(ResultWindowTest, ABossWinPaysThroughTheWalletOnceByEitherAnswer) {
  for (bool multiplied : {false, true}) {
    SCOPED_TRACE(multiplied);
    wallet = 0;
    UserData& u = *UserData::user;
    // Assigned in place, so the reference and UserData::user keep pointing at the same record.
    u = UserData{};
    u.emlvt = EmLvType::BOSS;
    u.lv = 0;
    Row1<TBossLv>(1, 40);
    ResultUI* r = Open(true, 3);
    ASSERT_NE(r, nullptr);
    // The answer may close the window and free the component, so the second answer goes through
    // this reference and is skipped if the window is gone.
    CompRef<ResultUI> ref(r);
    Frames(10);
    // Read just before the answer, with no frame between, because the window may not be there to
    // ask afterwards.
    const int multiple = multiplied ? r->multiplecount : 1;
    ASSERT_GE(multiple, 1);
    if (multiplied) r->OnAdMultiples();
    else r->OnRewardNext();
    Until([&] { return wallet != 0; });
    if (ResultUI* still = ref.get()) still->OnRewardNext();  // a second answer pays nothing
    // Runs on well past the first payment, so that a late second one would show in the sum.
    Frames(120);
    EXPECT_EQ(wallet, 40 * multiple);
    // 500 is what a new record holds. It must not move, as the payment belongs in the wallet.
    EXPECT_EQ(u.coin, 500);
  }
}

TEST_F(ResultWindowTest, TheExtraStarIsKeptWhenTheWindowGoesBeforeItsStarsLand) {
  UserData& u = *UserData::user;
  u.emlvt = EmLvType::DIFFICULTY;
  u.lv = 2;
  // A first clear pays and counts only on a level that has been opened.
  u.UnLookDifficulty(2);
  Row1<TDifficultyLv>(3, 80);
  ResultUI* r = Open(true, 1);
  ASSERT_NE(r, nullptr);
  Frames(5);
  r->OnExtraStar();  // the desktop ad rewards at once
  // No frame passes between the reward and the destroy, so keeping the star and the coins cannot
  // depend on this window's animations.
  r->node()->Destroy();
  Frames(60);
  EXPECT_EQ(wallet, 80);
  EXPECT_EQ(u.GetDifficultyStar(2), 3);
  EXPECT_EQ(u.passDifficultyCount, 1);
  EXPECT_EQ(u.coin, 500);
}

TEST_F(ResultWindowTest, BackOnTheResultWindowIsThePlainWayOn) {
  struct Case {
    EmLvType mode;
    bool win;
    int stars;
    int paid;          // through the wallet
    EmLvType modeAfter;
    int bosslvAfter;
    int starsStored;   // challenge only
  };
  const Case cases[] = {
      {EmLvType::BOSS, true, 3, 40, EmLvType::ORDINARY, 1, 0},   // the plain claim: paid once, moved on
      {EmLvType::BOSS, false, 1, 0, EmLvType::BOSS, 0, 0},       // the retry
      {EmLvType::DIFFICULTY, true, 2, 80, EmLvType::DIFFICULTY, 0, 2},  // stored and back to the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " win " << c.win);
    wallet = 0;
    UserData& u = *UserData::user;
    u = UserData{};
    u.emlvt = c.mode;
    u.lv = 0;
    u.UnLookDifficulty(0);
    Row1<TBossLv>(1, 40);
    Row1<TDifficultyLv>(1, 80);
    ASSERT_NE(Open(c.win, c.stars), nullptr);
    ASSERT_TRUE(Until([&] { return !ui->IsTouchLock(); }));
    // Shared with the listener, so the counter outlives this round if the listener does.
    auto starts = std::make_shared<int>(0);
    LocalEvent::On("start_game", "test", [starts] { ++*starts; }, nullptr);
    EXPECT_TRUE(ui->OnBack());
    ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr; }));
    // Gives a start_game sent just after the close time to be counted before the listener is
    // removed.
    Frames(5);
    LocalEvent::Off("start_game", "test", nullptr);
    // A level is on the board again, or the challenge list is open to choose the next one.
    EXPECT_EQ(*starts, c.mode == EmLvType::DIFFICULTY ? 0 : 1);
    if (c.mode == EmLvType::DIFFICULTY) {
      EXPECT_TRUE(Until([&] { return ui->GetCurMoveContent() != nullptr; }));
      // The list would otherwise stay open after this row.
      ui->CloseMoveWin(false);
    }
    EXPECT_EQ(wallet, c.paid);
    EXPECT_EQ(u.emlvt, c.modeAfter);
    EXPECT_EQ(u.bosslv, c.bosslvAfter);
    if (c.mode == EmLvType::DIFFICULTY) {
      EXPECT_EQ(u.GetDifficultyStar(0), c.starsStored);
    }
  }
}

TEST_F(ResultWindowTest, BackOnTheSkinRewardWindowKeepsThePieceAndRunsTheCallback) {
  UserData& u = *UserData::user;
  int called = 0;
  ui->ShowPOPWin(RewardUI::kTemplate, [&](Node* content) {
    if (RewardUI* r = content ? content->GetComponent<RewardUI>() : nullptr) r->Init(1020, 1, [&] { ++called; }, 0);
  });
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  EXPECT_TRUE(ui->OnBack());
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr; }));
  // One piece does not complete this skin, so it is held as a piece.
  EXPECT_EQ(u.GetSkinPiece(1020), 1);
  EXPECT_EQ(called, 1);
}

TEST_F(ResultWindowTest, ASpecialLevelOfferShowsWhatAWinOfItPays) {
  Row1<TBossLv>(1, 50);
  Row1<TBigcarLv>(1, 70);
  for (EmLvType mode : {EmLvType::BOSS, EmLvType::BIGCAR}) {
    SCOPED_TRACE(int(mode));
    UserData& u = *UserData::user;
    u.emlvt = mode;
    u.lv = 0;
    // Asked of the record itself, which gives 50 for the boss and 70 for the big car, so the offer
    // is compared with the amount the game would pay.
    const int pays = u.GetCurLvCoin();
    ASSERT_GT(pays, 0);
    const bool boss = mode == EmLvType::BOSS;
    ui->ShowPOPWin(boss ? ResultFlow::kBossUI : ResultFlow::kBigcarUI, [pays](Node* c) {
      // Both offer windows are reached through LvOfferUI, so one call fills either.
      if (auto* offer = c ? c->GetComponent<LvOfferUI>() : nullptr) offer->InitUI(0, pays);
    });
    ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
    Node* num = ui->GetCurPOPContent()->FindDeep("coinnum");
    ASSERT_NE(num, nullptr);
    // The label may be a child named txt or the node itself.
    Node* txt = num->FindChild("txt");
    EXPECT_EQ(gameui::GetText(txt ? txt : num), "+" + std::to_string(pays));
    // Closed before the next mode, whose wait could otherwise be satisfied by this window.
    ui->ClosePOPWin({}, true);
    Frames(2);
  }
}

TEST_F(ResultWindowTest, AFilledSkinBarAndACompletedRewardSkinEndInTheSettlementSparkles) {
  for (bool rewardWindow : {false, true}) {
    SCOPED_TRACE(rewardWindow ? "skin reward window" : "result window's skin bar");
    UserData& u = *UserData::user;
    u = UserData{};
    if (rewardWindow) {
      ui->ShowPOPWin(RewardUI::kTemplate, [](Node* c) {
        if (RewardUI* r = c ? c->GetComponent<RewardUI>() : nullptr) r->Init(1020, 0, nullptr, 0);
      });
    } else {
      CsvTable<TSkin> skins;
      auto row = std::make_shared<TSkin>();
      row->id = 1020;
      row->mode = 3;
      row->count = 3;
      skins.Put(row->id, row);
      CsvManager::Ins().Store(std::move(skins));
      u.emlvt = EmLvType::ORDINARY;
      // The row needs 3, so this win steps the bar from 2 to 3 and fills it.
      u.resultSkinCount = 2;
      ASSERT_NE(Open(true, 3), nullptr);
    }
    // The sparkles are drawn by the UI pass where the bar is, as pictures.
    Node *bar = nullptr, *sparkles = nullptr;
    Until([&] {
      Node* c = ui->GetCurPOPContent();
      // Looked up afresh on each try, since the window may not be there yet. The sparkles hang
      // beside the bar, under its parent, so their places are compared through RectOf and not by
      // local position.
      bar = c ? c->FindDeep(rewardWindow ? "bg" : "turnskin") : nullptr;
      sparkles = bar && bar->parent() ? bar->parent()->FindChild("settlement_particle") : nullptr;
      return sparkles != nullptr;
    }, 600);
    ASSERT_NE(sparkles, nullptr);
    const Vec2 at = RectTransform::RectOf(sparkles).center(), barAt = RectTransform::RectOf(bar).center();
    EXPECT_NEAR(at.x, barAt.x, 1);
    EXPECT_NEAR(at.y, barAt.y, 1);
    Node* spark = sparkles->FindChild("s0");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(spark->GetComponent<UIImage>(), nullptr);
    EXPECT_FALSE(spark->GetComponent<UIImage>()->sprite.empty());
    // They fly out from the bar and are gone after the effect's second.
    NodeRef ref(sparkles);
    Frames(30);
    ASSERT_TRUE(ref.get());
    // The spark's position is local to the sparkles node, so it is scaled by that node before
    // being compared with the distance.
    EXPECT_GT(std::abs(spark->localPosition.x * sparkles->localScale.x), 20);
    Frames(60);
    // Gone means either that the reference is empty or that the node is marked destroyed but not
    // yet freed.
    EXPECT_FALSE(ref.get() && !ref.get()->destroyed());
    ui->ClosePOPWin({}, true);
    Frames(2);
  }
}

}  // namespace
}  // namespace unpark

namespace unpark {
namespace {

TEST_F(ResultWindowTest, AnOrdinaryWinNamesTheLevelShowsItsStarsAndKeepsNextClearOfTheBars) {
  UserData& u = *UserData::user;
  u = UserData{};
  u.emlvt = EmLvType::ORDINARY;
  u.lv = 6;
  ResultUI* r = Open(true, 2);
  ASSERT_NE(r, nullptr);
  Node* w = r->node();
  // Levels count from 0, so lv 6 is shown to the player as 7.
  EXPECT_EQ(w->FindDeep("tttxt")->GetComponent<UIText>()->text, "Level 7 complete");
  ASSERT_TRUE(gameui::Shown(w->FindDeep("stars")));
  for (int i = 0; i < 3; ++i) {
    // For each index exactly one of the pair is shown. With 2 stars these are star0, star1 and
    // notstar2.
    EXPECT_EQ(gameui::Shown(w->FindDeep("star" + std::to_string(i))), i < 2) << i;
    EXPECT_EQ(gameui::Shown(w->FindDeep("notstar" + std::to_string(i))), i >= 2) << i;
  }
  // Each piece of the window in its own place, top to bottom.
  auto rect = [&](const char* name) { return RectTransform::RectOf(w->FindDeep(name)); };
  const char* order[] = {"tttxt", "stars", "turnskin", "cointxt", "turncoin"};
  // A rect's y is its lower edge and grows upwards, so the upper piece's y must be no less than
  // the lower piece's y + h. Touching edges pass.
  for (size_t i = 0; i + 1 < std::size(order); ++i)
    EXPECT_GE(rect(order[i]).y, rect(order[i + 1]).y + rect(order[i + 1]).h) << order[i] << " over " << order[i + 1];
  UIRect next = RectTransform::RectOf(w->FindDeep("btns0")->FindChild("btn6"));
  EXPECT_GE(rect("turncoin").y, next.y + next.h);
}

TEST_F(ResultWindowTest, TheWindowsFaceIsAPictureOfItsMoodInsideTheFaceSlot) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "defeat");
    UserData& u = *UserData::user;
    u = UserData{};
    u.emlvt = EmLvType::ORDINARY;
    ResultUI* r = Open(win, win ? 3 : 0);
    ASSERT_NE(r, nullptr);
    Node* slot = r->node()->FindDeep("face");
    ASSERT_NE(slot, nullptr);
    // The slot can still be empty when the window is found, so the face is waited for.
    ASSERT_TRUE(Until([&] { return slot->childCount() > 0; }));
    Node* face = slot->child(0);
    const UIImage* img = face->GetComponent<UIImage>();
    ASSERT_NE(img, nullptr);
    // The face node is named after its picture, which ties the sprite path to the node.
    EXPECT_EQ(img->sprite, "gameres/face/" + face->name);
    const UIRect in = RectTransform::RectOf(face), box = RectTransform::RectOf(slot);
    EXPECT_GT(in.w, 100);
    // Half a unit of slack absorbs rounding in the layout.
    EXPECT_GE(in.x, box.x - 0.5f);
    EXPECT_LE(in.x + in.w, box.x + box.w + 0.5f);
    EXPECT_GE(in.y, box.y - 0.5f);
    EXPECT_LE(in.y + in.h, box.y + box.h + 0.5f);
    if (win) {  // between the stars and the skin bar
      EXPECT_GE(RectTransform::RectOf(r->node()->FindDeep("star1")).y, in.y + in.h);
      const UIRect bar = RectTransform::RectOf(r->node()->FindDeep("turnskin"));
      EXPECT_GE(in.y, bar.y + bar.h);
    }
    // The next round must find its own window, not this one.
    ui->ClosePOPWin({}, true);
    Frames(2);
  }
}

}  // namespace
}  // namespace unpark

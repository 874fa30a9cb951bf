// The packaged result window on a headless screen: its answers pay through the wallet, once, and the
// extra star is kept even when the window goes before its stars have landed.
#include <gtest/gtest.h>

#include "framework/UIBase.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "progress/screens/ResultUI.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"
#include "tests/framework/ui_fixture.h"

namespace unpark {
namespace {

class ResultWindowTest : public test::UIWorld {
 protected:
  void SetUp() override {
    UIWorld::SetUp();
    ResultUI::RegisterBehaviour();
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
  template <typename Row>
  static void Row1(int id, int coin) {
    CsvTable<Row> rows;
    auto r = std::make_shared<Row>();
    r->id = id;
    r->coin = coin;
    rows.Put(id, r);
    CsvManager::Ins().Store(std::move(rows));
  }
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
    u = UserData{};
    u.emlvt = EmLvType::BOSS;
    u.lv = 0;
    Row1<TBossLv>(1, 40);
    ResultUI* r = Open(true, 3);
    ASSERT_NE(r, nullptr);
    CompRef<ResultUI> ref(r);
    Frames(10);
    const int multiple = multiplied ? r->multiplecount : 1;
    ASSERT_GE(multiple, 1);
    if (multiplied) r->OnAdMultiples();
    else r->OnRewardNext();
    Until([&] { return wallet != 0; });
    if (ResultUI* still = ref.get()) still->OnRewardNext();  // a second answer pays nothing
    Frames(120);
    EXPECT_EQ(wallet, 40 * multiple);
    EXPECT_EQ(u.coin, 500);
  }
}

TEST_F(ResultWindowTest, TheExtraStarIsKeptWhenTheWindowGoesBeforeItsStarsLand) {
  UserData& u = *UserData::user;
  u.emlvt = EmLvType::DIFFICULTY;
  u.lv = 2;
  u.UnLookDifficulty(2);
  Row1<TDifficultyLv>(3, 80);
  ResultUI* r = Open(true, 1);
  ASSERT_NE(r, nullptr);
  Frames(5);
  r->OnExtraStar();  // the desktop ad rewards at once
  r->node()->Destroy();
  Frames(60);
  EXPECT_EQ(wallet, 80);
  EXPECT_EQ(u.GetDifficultyStar(2), 3);
  EXPECT_EQ(u.passDifficultyCount, 1);
  EXPECT_EQ(u.coin, 500);
}

}  // namespace
}  // namespace unpark

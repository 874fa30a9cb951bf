// From a fresh record: coins won by playing buy and equip a car skin that the next level's cars
// wear; the slot machine's prices; a house that pays once an hour whatever the clock does.
#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "board/Car.h"
#include "engine/Paths.h"
#include "engine/model/MeshRenderer.h"
#include "engine/ui/UITemplates.h"
#include "framework/EventArg.h"
#include "framework/LocalEvent.h"
#include "framework/ui/NewButton.h"
#include "progress/rules/HomeRules.h"
#include "progress/screens/GameUIServices.h"
#include "tables/CsvManager.h"
#include "tests/app/shop_game_fixture.h"

namespace unpark::test {
namespace {

// The cheapest car skin sold for coins that a fresh record does not hold.
std::shared_ptr<const TSkin> CheapestCoinCar(const UserData& u) {
  std::shared_ptr<const TSkin> best;
  for (const auto& row : CsvManager::Ins().FindModeSkinAll(1, 1))
    if (!u.IsReceiveSkin(row->id) && (!best || row->count < best->count)) best = row;
  return best;
}

std::vector<Color> PaletteBodies(int id) {
  std::ifstream in(Paths::AssetsRoot() + "/config/skinPalette.json");
  auto doc = nlohmann::json::parse(in);
  std::vector<Color> out;
  for (const auto& set : doc["cars"][std::to_string(id)]) out.push_back(*Color::FromHex(set["body"].get<std::string>()));
  return out;
}

Node* Entry(SkinUI* shop, int page, int id) {
  Node* content = shop->Page(page)->FindChild("content");
  for (int i = 0; i < content->childCount(); ++i)
    if (std::atoi(content->child(i)->name.c_str()) / 10 == id) return content->child(i);
  return nullptr;
}

void Tap(Node* n) {
  ASSERT_NE(n, nullptr);
  n->GetComponent<NewButton>()->onClick.Invoke();
}

TEST(ShopPlay, FromAFreshRecordCoinsBuyASkinTheNextLevelWearsThenSpinsAndAHouse) {
  std::string dir = FreshDir("shop_play");
  ShopGame g(dir);
  ASSERT_TRUE(g.ok());
  // The analytics names the screens send, on top of the wired services.
  std::vector<std::string> sent;
  auto& services = GameUIServices::Cur();
  services.sendEvent = [&sent, next = services.sendEvent](const std::string& name) {
    sent.push_back(name);
    if (next) next(name);
  };
  auto sentOnce = [&](const std::string& name) { return std::count(sent.begin(), sent.end(), name); };
  auto skin = CheapestCoinCar(g.u());
  ASSERT_NE(skin, nullptr);
  const int price = int(skin->count);

  // Win levels until the skin is affordable.
  ASSERT_TRUE(g.WinUntil([&] { return g.u().coin >= price; }));
  const int coins = g.u().coin;
  SkinUI* shop = g.OpenPage<SkinUI>(SkinUI::kTemplate);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(sentOnce("shopenter"), 1);
  shop->OnPage(1);
  Tap(Entry(shop, 1, skin->id));  // buy
  EXPECT_EQ(g.u().coin, coins - price);
  EXPECT_TRUE(g.u().IsReceiveSkin(skin->id));
  Tap(Entry(shop, 1, skin->id));  // equip
  EXPECT_EQ(g.u().skincar, skin->id);
  // While the slot machine's tutorial step is pending the shop stays; a spin with a ticket ends it.
  SlotUI* slot = shop->slot();
  ASSERT_NE(slot, nullptr);
  auto spin = [&](int price) {
    SCOPED_TRACE(price);
    int c0 = g.u().coin, t0 = g.u().ticket, spins = g.u().playSlotCount;
    slot->OnBuyBtn();
    ASSERT_TRUE(slot->spinning());
    EXPECT_EQ(g.u().playSlotCount, spins + 1);
    EXPECT_EQ(g.u().ticket, price == 0 ? t0 - 1 : t0);
    EXPECT_EQ(g.u().coin, c0 - price + slot->prize().gold);  // the prize is in the record already
    // A skin prize waits for its reward window to be answered.
    ASSERT_TRUE(g.Until([&] { return !slot->spinning() || g.ui()->GetCurPOPContent(); }, 900));
    g.AnswerRewards();
    ASSERT_TRUE(g.Until([&] { return !slot->spinning(); }, 900));
  };
  g.u().ticket = 1;
  shop->OnPage(0);
  spin(0);
  std::vector<std::vector<int>> reported;
  LocalEvent::On("skin_up", "test", [&](EventArg a) {
    if (auto* ids = std::get_if<std::vector<int>>(&a)) reported.push_back(*ids);
  });
  EXPECT_TRUE(g.ui()->OnBack());  // Esc closes the shop as its button would
  EXPECT_EQ(reported, (std::vector<std::vector<int>>{{skin->id}}));  // the one skin that changed
  ASSERT_TRUE(g.Until([&] { return g.ui()->GetCurMoveWin() == nullptr || !g.ui()->GetCurMoveContent(); }));

  // The next level is built in the new skin's colours.
  const std::string before = g.u().lv >= 0 ? std::to_string(g.u().lv) : "";
  ASSERT_TRUE(g.WinUntil([&] { return std::to_string(g.u().lv) != before; }));
  Game* game = FindGame();
  ASSERT_NE(game, nullptr);
  auto bodies = PaletteBodies(skin->id);
  ASSERT_FALSE(bodies.empty());
  int dressed = 0;
  for (Car* c : game->mCars) {
    if (c->emtt == EmTType::CAR3 || c->emtt == EmTType::CAR4) continue;  // special cars keep their look
    Node* body = c->node()->FindDeep("body");
    auto* mesh = body ? body->GetComponent<MeshRenderer>() : nullptr;
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), mesh->color), bodies.end());
    ++dressed;
  }
  EXPECT_GT(dressed, 0);

  // The slot machine: a ticket, then 200 and 400 coins, and 200 again the next UTC day.
  // Coins: 200, then 400, and 200 again on the next UTC day.
  g.u().coin = std::max(g.u().coin, 2000);
  shop = g.OpenPage<SkinUI>(SkinUI::kTemplate);
  ASSERT_NE(shop, nullptr);
  slot = shop->slot();
  ASSERT_NE(slot, nullptr);
  shop->OnPage(1);  // the cars page is built, then back to the machine
  shop->OnPage(0);
  ASSERT_EQ(g.u().playSlotCount, 1);
  spin(200);  // the second spin ever: car skin 1002, whole
  EXPECT_EQ(sentOnce("got_ordinary_item") + sentOnce("got_rare_item"), 1);
  Node* won = Entry(shop, 1, 1002);
  ASSERT_NE(won, nullptr);
  EXPECT_TRUE(won->FindDeep("no")->activeSelf());  // its entry was redrawn as owned while the shop is open
  spin(400);
  reported.clear();
  g.clock->Advance(ShopGame::kDay);
  spin(200);

  // A machine destroyed mid-spin (its window closed under it) lets go of the input.
  int spins = g.u().playSlotCount;
  slot->OnBuyBtn();
  ASSERT_TRUE(slot->spinning());
  EXPECT_EQ(g.ui()->touchLocks().count(SlotUI::kLock), 1u);
  slot->node()->Destroy();
  g.Frames(2);
  EXPECT_EQ(g.ui()->touchLocks().count(SlotUI::kLock), 0u);
  EXPECT_EQ(g.u().playSlotCount, spins + 1);  // its prize stays
  shop->OnClose();
  ASSERT_TRUE(g.Settle());
  EXPECT_TRUE(reported.empty());  // nothing equipped this time: nothing reported
  LocalEvent::Off("skin_up", "test", nullptr);
  int c0 = 0;

  // House 1 of city 1: built, then paid an hour later, not before, and once for its hour.
  Home* home = g.OpenPage<Home>(Home::kTemplate);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->city(), nullptr);
  EXPECT_EQ(sentOnce("homeenter"), 1);
  auto row = CsvManager::Ins().FindHomeHouse(1, 1, 1);
  ASSERT_NE(row, nullptr);
  g.ui()->ShowPOPWin(Homepop::kTemplate, [](Node* c) { c->GetComponent<Homepop>()->Init(1, 1, 0); });
  ASSERT_TRUE(g.Until([&] { return g.ui()->GetCurPOPContent() && !g.ui()->IsTouchLock(); }));
  c0 = g.u().coin;
  g.ui()->GetCurPOPContent()->GetComponent<Homepop>()->OnPay(false);
  EXPECT_EQ(g.u().coin, c0 - row->upcoin);
  EXPECT_EQ(rules::HouseLevel(g.u(), 1, 1), 1);
  ASSERT_TRUE(g.Settle());
  g.Frames(150);  // the build effect

  auto collect = [&] {
    int before = g.u().coin;
    home->city()->OnBadge(1);
    g.Frames(120);  // any flight lands
    return g.u().coin - before;
  };
  EXPECT_EQ(collect(), 0);  // just built
  g.clock->Advance(ShopGame::kHour / 2);
  EXPECT_EQ(collect(), 0);
  g.clock->Advance(ShopGame::kHour / 2);
  EXPECT_EQ(collect(), row->putcoin);
  EXPECT_EQ(collect(), 0);
  g.clock->Advance(-2 * ShopGame::kHour);  // the clock turned back
  for (int i = 0; i < 3; ++i) EXPECT_EQ(collect(), 0);
  g.clock->Advance(ShopGame::kHour - 60000);
  EXPECT_EQ(collect(), 0);
  g.clock->Advance(60000);
  EXPECT_EQ(collect(), row->putcoin);  // an hour after the clock went back, once
  EXPECT_EQ(collect(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace unpark::test

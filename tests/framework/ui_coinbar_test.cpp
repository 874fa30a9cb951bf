// Counter bars, spending through the wallet, the settings switches and the language list.
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "framework/ui/CoinbarUI.h"
#include "framework/ui/LanguageUI.h"
#include "framework/ui/SettingUI.h"
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

// Changes the wallet, steps frames and reads what the bars show. A bar is told nothing: it
// compares the wallet with its last known value while it is active, then adds an "upicon" node
// with the difference next to itself under the current UI. The settings and language tests open
// real pop-ups and press their buttons, checking both the stored value and which nodes are
// visible.
class UICoinbar : public UIWorld {
 protected:
  // Adds up booleans, each match counting as 1. Only direct children of the current UI are
  // searched, which is where the bars put their icons.
  int Icons() const {
    int n = 0;
    for (int i = 0; i < ui->GetCurUI()->childCount(); ++i) n += ui->GetCurUI()->child(i)->name == "upicon";
    return n;
  }
  std::string Num(Node* bar) const { return bar->FindChild("num")->GetComponent<UIText>()->text; }
};

TEST_F(UICoinbar, SpendingIsRecordedWhereItHappens) {
  CountSyncs();
  std::vector<std::string> spends;
  Wallet::Hooks h;
  int coins = 100;
  bool spent = false;
  // The hooks put the wallet's storage into locals of this test, so every write can be seen.
  // Currencies other than coins read as 0 and their writes are dropped.
  h.get = [&](Currency c) { return c == Currency::Coin ? coins : 0; };
  h.set = [&](Currency c, int v) {
    if (c == Currency::Coin) coins = v;
  };
  h.getSpentCoin = [&] { return spent; };
  h.setSpentCoin = [&](bool b) { spent = b; };
  h.onSpend = [&](Currency, int amount, const std::string& reason) { spends.push_back(reason + std::to_string(amount)); };
  Wallet::SetHooks(h);

  // 150 is more than the 100 held, so the spend is refused as a whole: no coins taken, no spent
  // mark, no sync and no onSpend call.
  EXPECT_FALSE(Wallet::Spend(Currency::Coin, 150, "skin"));
  EXPECT_EQ(coins, 100);
  EXPECT_FALSE(spent);
  EXPECT_EQ(SyncCount(), 0);
  Wallet::Credit(Currency::Coin, 20);
  EXPECT_FALSE(spent);  // gaining never counts as spending
  EXPECT_TRUE(Wallet::Spend(Currency::Coin, 30, "slot"));
  // 100 + 20 credited - 30 spent = 90.
  EXPECT_EQ(coins, 90);
  EXPECT_TRUE(spent);
  // One sync for the credit and one for the accepted spend.
  EXPECT_EQ(SyncCount(), 2);
  EXPECT_EQ(spends, (std::vector<std::string>{"slot30"}));
}

TEST_F(UICoinbar, BarAnimatesEachChangeOnceWithTheSum) {
  // Credited before the bar exists, so the bar starts at 500 and has no change to animate.
  Wallet::Credit(Currency::Coin, 500);
  Node* bar = UITemplates::Instantiate("prefabs/iconbarui", ui->GetCurUI());
  ASSERT_NE(bar, nullptr);
  Frames(1);
  EXPECT_EQ(Num(bar), "500");
  Wallet::Credit(Currency::Coin, 30);
  Wallet::Credit(Currency::Coin, 12);  // two changes in one frame
  Frames(1);
  // The bar sees only the step from 500 to 542 between two frames, so both credits share one icon
  // that reads +42.
  ASSERT_EQ(Icons(), 1);
  Node* icon = ui->GetCurUI()->FindChild("upicon");
  EXPECT_EQ(icon->FindChild("num")->GetComponent<UIText>()->text, "+42");
  EXPECT_TRUE(icon->Find("icons/coin")->activeSelf());
  // The number counts up over several frames, so the final 542 is read only after it had time to
  // finish.
  Frames(40);
  EXPECT_EQ(Num(bar), "542");
  EXPECT_FALSE(Wallet::CoinSpent());
}

TEST_F(UICoinbar, DecreaseShowsRedAndMarksCoinsSpent) {
  Wallet::Credit(Currency::Coin, 100);
  Node* bar = UITemplates::Instantiate("prefabs/iconbarui", ui->GetCurUI());
  Frames(1);
  // Counting starts after the credit, so the one sync expected below can only come from the bar.
  CountSyncs();
  // A change that did not go through Wallet::Spend (the record changed underneath) is still noticed
  // by the bar.
  Wallet::Hooks emptied;
  // From here on every balance reads 0, which the bar sees as a fall from 100 to 0, shown as -100.
  emptied.get = [](Currency) { return 0; };
  Wallet::SetHooks(emptied);
  Frames(1);
  Node* icon = ui->GetCurUI()->FindChild("upicon");
  ASSERT_NE(icon, nullptr);
  auto* t = icon->FindChild("num")->GetComponent<UIText>();
  EXPECT_EQ(t->text, "-100");
  EXPECT_NEAR(t->color.r, 195 / 255.0f, 1e-4);
  // Wallet::Spend was never called, so the mark must have been set by the bar when it noticed the
  // fall.
  EXPECT_TRUE(Wallet::CoinSpent());
  EXPECT_EQ(SyncCount(), 1);
  (void)bar;
}

TEST_F(UICoinbar, HiddenBarCatchesUpWithTheWholeDifferenceWhenShown) {
  Node* bar = UITemplates::Instantiate("prefabs/ticketbarui", ui->GetCurUI());
  Frames(1);
  // A hidden bar does not update and keeps the last value it showed. The two credits therefore
  // pile up to 2 + 3 = 5 and appear as one icon when it returns.
  bar->SetActive(false);
  Wallet::Credit(Currency::Ticket, 2);
  Frames(2);
  Wallet::Credit(Currency::Ticket, 3);
  Frames(2);
  EXPECT_EQ(Icons(), 0);
  bar->SetActive(true);
  Frames(1);
  ASSERT_EQ(Icons(), 1);
  EXPECT_EQ(ui->GetCurUI()->FindChild("upicon")->FindChild("num")->GetComponent<UIText>()->text, "+5");
  EXPECT_TRUE(ui->GetCurUI()->FindChild("upicon")->Find("icons/ticket")->activeSelf());
}

TEST_F(UICoinbar, SettingsSwitchesSaveAndSwapTheirButtons) {
  CountSyncs();
  ui->ShowPOPWin("prefabs/settingui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  Node* c = ui->GetCurPOPContent();
  Node* music = c->FindDeep("music");
  // Each button stands for the action it performs, not for the state: while music is on, only
  // "turnOff" is visible.
  EXPECT_FALSE(music->FindChild("turnOn")->activeSelf());
  EXPECT_TRUE(music->FindChild("turnOff")->activeSelf());
  Click(music->FindChild("turnOff"));
  EXPECT_FALSE(PlayerSettings::Get(PlayerSettings::Key::Music));
  // The switches are stored separately, so turning music off must leave the sound setting alone.
  EXPECT_TRUE(PlayerSettings::Get(PlayerSettings::Key::Sound));
  EXPECT_TRUE(music->FindChild("turnOn")->activeSelf());
  EXPECT_FALSE(music->FindChild("turnOff")->activeSelf());
  EXPECT_EQ(SyncCount(), 1);
  Click(c->FindDeep("languageBtn"));
  // The settings pop already counts as open content, so the wait has to look for the language
  // component to know that the swap happened.
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && ui->GetCurPOPContent()->GetComponent<LanguageUI>(); }));
}

TEST_F(UICoinbar, LanguageListMarksTheCurrentAndSwitchesOnPress) {
  // Set before the list opens, so the mark has to come from the stored language and not from a
  // press.
  I18NManager::Ins()->SetLanguage("Deutsch");
  ui->ShowPOPWin("prefabs/languageui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  Frames(1);
  auto* list = ui->GetCurPOPContent()->GetComponent<LanguageUI>();
  ASSERT_EQ(list->rows.size(), I18NManager::GetSuportLanguages().size());
  // Rows are in the order of the supported languages: row 2 is the German one set above and row 5
  // the Japanese one pressed below.
  auto sel = [&](int i) { return list->rows[static_cast<size_t>(i)]->FindChild("sel")->activeSelf(); };
  EXPECT_TRUE(sel(2));
  EXPECT_FALSE(sel(0));
  Click(list->rows[5].get());
  EXPECT_EQ(I18NManager::Ins()->GetLanguage(), "日本語");
  EXPECT_TRUE(sel(5));
  EXPECT_FALSE(sel(2));
  auto* oldText = list->rows[2]->FindChild("txt")->GetComponent<UIText>();
  // Losing the mark also changes the text colour of the old row, so switching has to restyle both
  // rows and not only the new one.
  EXPECT_NEAR(oldText->color.g, 120 / 255.0f, 1e-4);
}

}  // namespace
}  // namespace unpark::test

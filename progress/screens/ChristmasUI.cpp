/*
 * Builds the seasonal sock shop page and handles its purchases. Start clones one item per table
 * row, _SetItem paints an item from the record, and OnBuy applies the purchase through the rules
 * and then repaints. rows_ and items_ run in parallel, so one index names both the data and its
 * node. Button handlers hold a CompRef to the page and do nothing once it is gone.
 */
#include "progress/screens/ChristmasUI.h"

#include "board/GameModel.h"
#include "board/SeasonDates.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/rules/ChristmasRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"
#include "progress/screens/RewardUI.h"
#include "tables/CsvManager.h"
#include "tables/TableRecords.h"

namespace unpark {

using namespace gameui;
using namespace pagekit;

namespace {
UserData* User() { return UserData::user.get(); }

// A free function without page state, so the timer can call it after the page is destroyed.
void ReleaseLock() { UIBase::Ins()->UnTouchLock(ChristmasUI::kLock); }
}  // namespace

void ChristmasUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<ChristmasUI>(); });
}

void ChristmasUI::Start() {
  Node* n = node();
  top = n->FindDeep("top");
  scrollView = n->FindDeep("scrollView");
  preItem = n->FindDeep("preItem");
  // The template is hidden here; its clones are the visible rows.
  Show(preItem.get(), false);
  LocalizeTexts(top.get(), {{"title", "christmas_shop"}});
  LocalizeTexts(preItem.get(), {{"gray", "sold_out"}});
  CompRef<ChristmasUI> self(this);
  NewButton::Bind(n->FindDeep("closeBtn"), [self] {
    if (ChristmasUI* s = self.get()) s->OnClose();
  });

  UIBase* ui = UIBase::Ins();
  float y0 = FitHeader(top.get()) - 150;
  SetPos(scrollView.get(), {0, y0 - 150});
  // The height reaches from the list's y to half the screen height below zero. If FitHeader gives
  // 800 on a height of 1920, y0 is 650, the list sits at 500 and is 1460 high, which is 500 + 960.
  SetSize(scrollView.get(), {float(ui->uiwidth), y0 + ui->uiheight / 2.0f - 150});

  Node* t = top.get();
  int64_t now = Clock::NowMs();
  // Shifts the clock to local time, as the season's end is compared with it: an offset of 120
  // minutes adds 7,200,000 ms.
  int64_t local = now + int64_t(Clock::Wall().LocalOffsetMinutes(now)) * 60000;
  SetTxt(t ? t->FindDeep("subtitle") : nullptr,
         rules::SeasonSubtitle(rules::SeasonTimeLeft(SeasonDates::Christmas().endMs, local), L("event_left_time")));
  const UserData* u = User();
  if (Node* bar = t ? t->FindChild("bar") : nullptr; bar && u) {
    SetFill(bar->FindChild("bar"), rules::DailySockFill(*u));
    SetTxt(bar->FindChild("txt"), L("daily_availiable") + ": " + std::to_string(u->dailySock) + "/" +
                                      std::to_string(GameModel::christams_dailySock));
  }

  // What the socks can buy is only clear next to how many there are.
  if (Node* socks = UITemplates::Instantiate("prefabs/sockbarui", t ? t : n)) socks->localPosition = {0, -230, 0};

  Node* content = scrollView ? scrollView->FindDeep("content") : nullptr;
  if (auto table = CsvManager::Ins().GetCsvFileDatas<ChristmasData>())
    for (const auto& [id, row] : *table) {
      // Row and node are both stored before _SetItem runs, because it looks them up by index. The
      // node is stored even if cloning gave none, which keeps the two lists aligned.
      rows_.push_back(row);
      items_.emplace_back(CloneRow(preItem.get(), content));
      _SetItem(rows_.size() - 1);
    }
  // Each step is the template's height plus a gap of 20.
  StackRows(content, Size(preItem.get()).y + 20);
}

// Repaints one row from the current record. It runs at start and again after purchases, so it sets
// both the shown and the hidden state of each part.
void ChristmasUI::_SetItem(size_t index) {
  Node* item = Row(index);
  const UserData* u = User();
  if (!item || !u || index >= rows_.size()) return;
  const ChristmasData& r = *rows_[index];
  const bool soldOut = rules::SockRowSoldOut(*u, r);
  Node* icon = item->FindChild("icon");
  switch (rules::SockRowKindOf(r)) {
    // Sized to sit in the row whatever the picture's own size.
    case rules::SockRowKind::Coin: SetSprite(icon, "gameres/common/coins1", {120, 120}); break;
    case rules::SockRowKind::Ticket: SetSprite(icon, "gameres/common/ticket", {140, 118}); break;
    case rules::SockRowKind::Skin: SetSprite(icon, "gameres/skin/" + std::to_string(r.skin), {150, 150}); break;
    case rules::SockRowKind::None: break;
  }
  // Coins take precedence over tickets; a skin row has no amount and gets an empty label.
  const int32_t amount = r.coin > 0 ? r.coin : r.ticket > 0 ? r.ticket : 0;
  SetTxt(item->FindChild("name"), amount > 0 ? "x" + std::to_string(amount) : "");
  Show(item->FindChild("gray"), soldOut);
  Node* bar = item->FindChild("bar");
  // A quota of 1 needs no bar, since the row goes straight from available to sold out.
  Show(bar, !soldOut && r.quotaCount > 1);
  // The check prevents a division by zero. With 2 of 5 purchases left the fill is 0.4.
  if (r.quotaCount > 0)
    SetFill(bar ? bar->FindChild("bar1") : nullptr, float(rules::SockRowRemaining(*u, r)) / float(r.quotaCount));
  SetTxt(bar ? bar->FindChild("num") : nullptr,
         std::to_string(rules::SockRowRemaining(*u, r)) + "/" + std::to_string(r.quotaCount));
  Node* btn = item->FindChild("btn");
  SetTxt(btn ? btn->FindChild("num") : nullptr, std::to_string(r.needSock));
  // The old handler goes before a new one is bound, so repeated repaints do not stack handlers,
  // and a sold-out row is left without one.
  Unbind(item);
  item->localScale = {1, 1, 1};
  if (!soldOut) {
    CompRef<ChristmasUI> self(this);
    NewButton::Bind(item, [self, index] {
      if (ChristmasUI* s = self.get()) s->OnBuy(index);
    });
  }
}

void ChristmasUI::OnBuy(size_t index) {
  Log::Info("-----1");
  UserData* u = User();
  if (!u || index >= rows_.size() || bClosing) return;
  const ChristmasData& r = *rows_[index];
  // Stays 0 when the skin is missing from the lottery table.
  int32_t rarity = 0;
  if (r.skin > 0) {
    const auto skins = CsvManager::Ins().FindSlotSkinData();
    if (const int32_t* q = skins.Find(r.skin)) rarity = *q;
  }
  const rules::SockBuy got = rules::BuySockRow(*u, r, rarity);
  if (got == rules::SockBuy::NotEnough) UIBase::Ins()->ShowHintTxt(L("not_enough_socks"));
  // Asks for a save only when something was bought; a refused purchase sends nothing.
  if (got == rules::SockBuy::Coin || got == rules::SockBuy::Ticket || got == rules::SockBuy::Skin)
    LocalEvent::Send("syncdata");
  if (got == rules::SockBuy::Skin) {
    UIBase* ui = UIBase::Ins();
    // Holds back touches until the reward window arrives, so that the row cannot be tapped again
    // meanwhile.
    ui->UpTouchLock(kLock);
    CompRef<ChristmasUI> self(this);
    const int32_t skin = r.skin;
    ui->ShowPOPWin(RewardUI::kTemplate, [self, skin, rarity, index](Node* c) {
      // Released before the node is checked, so a null window also frees the screen.
      ReleaseLock();
      if (auto* w = c ? c->GetComponent<RewardUI>() : nullptr)
        w->Init(skin, rarity, [self, index] {
          // The row is repainted once more when the reward window reports back, provided this page
          // still exists.
          if (ChristmasUI* s = self.get()) s->_SetItem(index);
        }, 1);
    });
    // The lock goes whatever becomes of the window (missing, replaced, this page closed): the
    // skin is owned already, so nothing waits on it.
    UIBase::AddTimeOnce(ReleaseLock, 1.5f, nullptr);
  }
  // Every row: a coin or ticket buy uses a counter shared with the rows of its kind.
  for (size_t i = 0; i < items_.size(); ++i) _SetItem(i);
}

void ChristmasUI::OnClose() {
  // Also makes OnBuy refuse further taps while the page moves out.
  if (bClosing) return;
  bClosing = true;
  UIBase::Ins()->CloseMoveWin(true, -1);
}

}  // namespace unpark

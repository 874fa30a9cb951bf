/*
 * Lays chests along a progress bar and keeps both in step with the player's record. Start clones
 * one item per table row, then polls SetProgress every half second; a changed progress moves the
 * marker and rebinds each chest's button to suit its state. A tap on a reachable chest goes to
 * OnChest, which asks the rules to pay, sends "syncdata" and redraws the chest as open. rows_ and
 * items_ run in parallel by index, and shown_ holds the progress last drawn.
 */
#include "progress/screens/ExtraRewardUI.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"
#include "progress/screens/RewardUI.h"
#include "tables/CsvManager.h"
#include "tables/TableRecords.h"

namespace unpark {

using namespace gameui;
using namespace pagekit;

namespace {
constexpr const char* kLock = "extraRewardUI";

// Id 1 and the even ids take the "0" picture, the other odd ids "1": chest 3 closed gives
// gameres/task/taskIcon1, chest 2 open gives gameres/task/taskIconOpen0.
std::string ChestSprite(int32_t id, bool open) {
  return std::string("gameres/task/") + (open ? "taskIconOpen" : "taskIcon") + (id == 1 || id % 2 == 0 ? "0" : "1");
}

// The chest keeps the size the template gives it, whatever the picture's own.
void SetChest(Node* item, int32_t id, bool open) {
  Node* icon = item ? item->FindDeep("icon") : nullptr;
  SetSprite(icon, ChestSprite(id, open), Size(icon));
}

// The id divided by 1000 picks the rows to search, so 4012 is looked for among those of 4. An id
// that no row carries gives 0.
int32_t SkinRarity(int32_t skin) {
  for (const auto& s : CsvManager::Ins().FindModeSkinAll(skin / 1000, 4))
    if (s && s->id == skin) return s->quality;
  return 0;
}
}  // namespace

void ExtraRewardUI::RegisterBehaviour() {
  // One class serves two registered names; the constructor argument picks the track and must agree
  // with what TypeName returns.
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<ExtraRewardUI>(0); });
  UIBehaviourRegistry::Register(kChallengeTypeName, [] { return std::make_unique<ExtraRewardUI>(1); });
}

// The type is part of the id, so chests with the same row id on the two tracks do not stop each
// other's wobble.
std::string ExtraRewardUI::_WobbleId(int32_t id) const {
  return "extraReward" + std::to_string(type) + "_" + std::to_string(id);
}

void ExtraRewardUI::Start() {
  // A second run would clone another set of chests and start the poll again.
  if (built_) return;
  built_ = true;
  Node* n = node();
  top = n->FindDeep("top");
  content = n->FindDeep("content");
  preItem = n->FindDeep("preItem");
  Show(preItem.get(), false);
  const UserData* u = UserData::user.get();
  if (!u) return;
  rows_ = CsvManager::Ins().FindExtraReward(rules::TrackTable(*u, track()));
  // Nulls go before anything is cloned: later code dereferences the rows unchecked.
  rows_.erase(std::remove(rows_.begin(), rows_.end(), nullptr), rows_.end());
  for (const auto& r : rows_) {
    Node* item = CloneRow(preItem.get(), content.get());
    // Stored even when the clone is null, so that items_ keeps the same indexes as rows_.
    items_.emplace_back(item);
    if (item) _SetItem(item, *r, true);
  }
  if (Node* t = top.get()) SetSprite(t, "gameres/task/taskProgressTop" + std::to_string(type));
  SetProgress(true);
  CompRef<ExtraRewardUI> self(this);
  UIBase::AddTime([self] {
    if (ExtraRewardUI* s = self.get()) s->SetProgress(false);
  }, 0.5f, this, "SetProgress", true);
}

void ExtraRewardUI::Update(float) { TurnGlows(content.get(), 1); }

void ExtraRewardUI::_SetItem(Node* item, const ExtraRewardData& row, bool first) {
  // Compares addresses, so row must be the very object rows_ holds; an equal copy would leave
  // index at rows_.size().
  size_t index = 0;
  while (index < rows_.size() && rows_[index].get() != &row) ++index;
  Vec2 cp = Pos(content.get());
  float cw = Size(content.get()).x;
  // Chests spread over the width less 50. With content 650 wide centred on 0, a place of 0.5 gives
  // -325 + 600 * 0.5 = -25.
  SetPos(item, {cp.x - cw / 2 + (cw - 50) * rules::ChestPlace(index, rows_.size()), 0});
  if (first) SetTxt(item->FindDeep("num"), std::to_string(row.target));
  const UserData* u = UserData::user.get();
  bool claimed = u && rules::ChestStateOf(*u, track(), row) == rules::ChestState::Claimed;
  SetChest(item, row.id, claimed);
  _SetItemBtn(item, row);
}

void ExtraRewardUI::_SetItemBtn(Node* item, const ExtraRewardData& row) {
  const UserData* u = UserData::user.get();
  if (!u || !item) return;
  const auto state = rules::ChestStateOf(*u, track(), row);
  Show(item->FindDeep("glow"), state == rules::ChestState::Reachable);
  // The handler of the previous state goes first; a chest that is neither reachable nor locked is
  // left with none.
  Unbind(item);
  Node* icon = item->FindDeep("icon");
  const std::string wobble = _WobbleId(row.id);
  CompRef<ExtraRewardUI> self(this);
  const int32_t id = row.id;
  if (state == rules::ChestState::Reachable) {
    // This runs again at every change of progress, so the endless wobble is stopped before a new
    // one starts, and the icon is set upright to begin from rest.
    Tweens::KillById(wobble);
    if (icon) {
      icon->SetLocalEulerAngles({0, 0, 0});
      Sequence s;
      s.Append(Tween::LocalRotate(icon, {0, 0, 25}, 0.1f))
          .Append(Tween::LocalRotate(icon, {0, 0, 0}, 0.1f))
          .Append(Tween::LocalRotate(icon, {0, 0, -25}, 0.1f))
          .Append(Tween::LocalRotate(icon, {0, 0, 0}, 0.2f))
          .SetLoops(-1)
          .SetId(wobble);
    }
    NewButton::Bind(item, [self, id] {
      if (ExtraRewardUI* s = self.get()) s->OnChest(id);
    });
  } else if (state == rules::ChestState::Locked) {
    Tweens::KillById(wobble);
    // Only the first reward found is shown, in the order coin, ticket, skin: a row with 100 coins
    // and a skin hints at the coins. For a skin, num is its id and not an amount.
    std::string kind = row.coin >= 1 ? "coin" : row.ticket >= 1 ? "ticket" : row.skin >= 1 ? "skin" : "";
    int num = row.coin >= 1 ? row.coin : row.ticket >= 1 ? row.ticket : row.skin >= 1 ? row.skin : 0;
    NodeRef at(item);
    NewButton::Bind(item, [at, kind, num] {
      Node* c = at.get();
      if (!c) return;
      Vec3 p = CanvasCentred(c);
      Vec2 sz = Size(c);
      UIBase::Ins()->ShowHintIcon(kind, {p.x - sz.x / 2, p.y + sz.y / 2 + 30, 0}, num, nullptr, 1, nullptr, 2.0f);
    });
  } else {
    Tweens::KillById(wobble);
    if (icon) icon->SetLocalEulerAngles({0, 0, 0});
  }
}

void ExtraRewardUI::SetProgress(bool first) {
  const UserData* u = UserData::user.get();
  if (!u) return;
  int32_t progress = rules::TrackProgress(*u, track());
  // Most polls end here. shown_ starts at -1, so the first call gets through even at progress 0.
  if (progress == shown_) return;
  shown_ = progress;
  Node* t = top.get();
  SetTxt(t ? t->FindDeep("num") : nullptr, std::to_string(progress));
  // Past the last chest the bar and its marker stay at the end.
  float f = rules::TrackFill(progress, rows_);
  Node* bar0 = node()->FindChild("bar0");
  SetFill(node()->FindChild("bar1"), f);
  if (t && bar0) {
    // Same 50 as in _SetItem, so marker and chests share a scale: a bar 500 wide centred on 0 at
    // half fill gives -250 + 225 = -25.
    float x = Pos(bar0).x - Size(bar0).x / 2 + f * (Size(bar0).x - 50);
    Vec2 p = Pos(t);
    if (first) {
      SetPos(t, {x, p.y});
    } else {
      NodeRef ref(t);
      Tween::To([ref, y = p.y](float v) { SetPos(ref.get(), {v, y}); }, p.x, x, 0.4f).SetLink(t);
    }
  }
  for (size_t i = 0; i < rows_.size() && i < items_.size(); ++i)
    if (Node* it = items_[i].get()) _SetItemBtn(it, *rows_[i]);
}

void ExtraRewardUI::OnChest(int32_t id) {
  UserData* u = UserData::user.get();
  if (!u) return;
  auto row = std::find_if(rows_.begin(), rows_.end(), [id](const auto& r) { return r->id == id; });
  if (row == rows_.end()) return;
  rules::ChestPay pay;
  const int32_t rarity = (*row)->skin > 0 ? SkinRarity((*row)->skin) : 0;
  // A refused chest sends no event and redraws nothing.
  if (!rules::OpenChest(*u, track(), rows_, id, rarity, &pay)) return;
  LocalEvent::Send("syncdata");
  if (pay.skin > 0) {
    UIBase* ui = UIBase::Ins();
    // Touches stay locked until the reward window arrives; its callback lifts the lock under the
    // same key, even when the content is null.
    ui->UpTouchLock(kLock);
    const int32_t skin = pay.skin;
    ui->ShowPOPWin(RewardUI::kTemplate, [skin, rarity](Node* c) {
      UIBase::Ins()->UnTouchLock(kLock);
      if (auto* r = c ? c->GetComponent<RewardUI>() : nullptr) r->Init(skin, rarity, nullptr, 1);
    });
    // The skin is owned already; a window that never comes must not leave the touches locked.
    UIBase::AddTimeOnce([] { UIBase::Ins()->UnTouchLock(kLock); }, 1.5f, nullptr);
  }
  const size_t index = size_t(row - rows_.begin());
  if (index < items_.size())
    if (Node* it = items_[index].get()) {
      // Done by hand, because SetProgress returns early while the progress number is unchanged.
      Unbind(it);
      Show(it->FindDeep("glow"), false);
      SetChest(it, id, true);
      Tweens::KillById(_WobbleId(id));
      if (Node* icon = it->FindDeep("icon")) icon->SetLocalEulerAngles({0, 0, 0});
    }
  if (pay.trackReset) {
    // The record has started the next pass already; the bar shows it a moment later.
    CompRef<ExtraRewardUI> self(this);
    UIBase::AddTimeOnce([self] {
      ExtraRewardUI* s = self.get();
      if (!s) return;
      // The closed pictures are put back here, as SetProgress refreshes only button, glow and
      // wobble.
      for (size_t i = 0; i < s->rows_.size() && i < s->items_.size(); ++i)
        if (Node* it = s->items_[i].get()) SetChest(it, s->rows_[i]->id, false);
      s->SetProgress(false);
    }, 1.0f, this);
  }
}

}  // namespace unpark

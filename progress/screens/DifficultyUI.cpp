/*
 * Builds the daily challenge list and handles unlocking, playing and leaving it. Start picks the
 * rows on offer and clones an item for each, and _Fill shows the state that the rules report for
 * it. Buttons carry the challenge id, and _Row and Entry turn it back into data and node. Choosing
 * a level, or leaving when the rules report a change, saves the record and starts the game before
 * the page closes.
 */
#include "progress/screens/DifficultyUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/RecordRules.h"
#include "progress/record/UserData.h"
#include "progress/rules/DifficultyRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"
#include "tables/CsvManager.h"
#include "tables/TableRecords.h"

namespace unpark {

using namespace gameui;
using namespace pagekit;

namespace {
UserData* User() { return UserData::user.get(); }

// Saves the level just chosen, then starts it, so a kill resumes on it.
void SaveAndStart() {
  LocalEvent::Send("syncdata");
  LocalEvent::Send("start_game");
}
}  // namespace

void DifficultyUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<DifficultyUI>(); });
}

void DifficultyUI::Start() {
  Node* n = node();
  top = n->FindDeep("top");
  scrollView = n->FindDeep("scrollView");
  preItem = n->FindDeep("preItem");
  extraReward = n->FindDeep("extraReward");
  Show(preItem.get(), false);
  LocalizeTexts(top.get(), {{"title", "daily_challenges"}});
  LocalizeTexts(preItem.get(), {{"play", "btn_play"}, {"restart", "btn_replay"}});
  CompRef<DifficultyUI> self(this);
  NewButton::Bind(n->FindDeep("closeBtn"), [self] {
    if (DifficultyUI* s = self.get()) s->OnClose();
  });

  UIBase* ui = UIBase::Ins();
  float y = FitHeader(top.get());
  SetPos(extraReward.get(), {0, y - 220});
  SetPos(scrollView.get(), {0, y - 350});
  // The list starts at y - 350 and reaches half the screen height below zero: with y = 800 and a
  // height of 1920 it sits at 450 and is 1410 high.
  SetSize(scrollView.get(), {float(ui->uiwidth), (y - 150) + ui->uiheight / 2.0f - 200});

  Node* content = scrollView ? scrollView->FindDeep("content") : nullptr;
  const UserData* u = User();
  // Without a list node or a record the page stays empty, but its close button is already bound.
  if (!content || !u) return;
  std::vector<std::shared_ptr<const TDifficultyLv>> all;
  if (auto table = CsvManager::Ins().GetCsvFileDatas<TDifficultyLv>())
    for (const auto& [id, row] : *table) all.push_back(row);
  // A row without a map is never offered: playing it would start a level that cannot be built.
  int maps = UserData::rules ? UserData::rules->MapCount(EmLvType::DIFFICULTY) : -1;
  rows_ = rules::OfferedChallenges(all, maps);
  for (const auto& row : rows_) {
    Node* item = CloneRow(preItem.get(), content);
    // Stored even when cloning gave no node, so that items_ keeps the same indexes as rows_.
    items_.emplace_back(item);
    if (item) _Fill(item, *row);
  }
  StackRows(content, Size(preItem.get()).y + 20);
}

// The pointer belongs to rows_ and must not be kept beyond it. An unknown id gives null, which the
// callers check.
const TDifficultyLv* DifficultyUI::_Row(int32_t n) const {
  for (const auto& r : rows_)
    if (r->id == n) return r.get();
  return nullptr;
}

Node* DifficultyUI::Entry(int32_t n) const {
  for (size_t i = 0; i < rows_.size() && i < items_.size(); ++i)
    if (rows_[i]->id == n) return items_[i].get();
  return nullptr;
}

// Used for the first paint and again after an unlock, so it must clear whatever the earlier state
// left visible.
void DifficultyUI::_Fill(Node* item, const TDifficultyLv& row) {
  const UserData* u = User();
  if (!u) return;
  const int32_t n = row.id;
  SetTxt(item->FindChild("title"), LF("num_level", std::to_string(n)));
  Node* btns = item->FindChild("btns");
  Node* play = btns ? btns->FindChild("play") : nullptr;
  Node* unlock = btns ? btns->FindChild("unlock") : nullptr;
  Node* restart = btns ? btns->FindChild("restart") : nullptr;
  // Everything that depends on the state is hidden first; each case below then shows only its own
  // parts.
  for (Node* b : {play, unlock, restart}) Show(b, false);
  for (const char* part : {"lock", "reachlv", "coin", "stars"}) Show(item->FindChild(part), false);

  int32_t stars = 0;
  CompRef<DifficultyUI> self(this);
  // Removes the previous handler before binding, so a repainted button fires once. The handler
  // captures the id and a CompRef, not the row or the page pointer, and does nothing once the page
  // is gone.
  auto bind = [self, n](Node* b, void (DifficultyUI::*fn)(int32_t)) {
    Unbind(b);
    NewButton::Bind(b, [self, n, fn] {
      if (DifficultyUI* s = self.get()) (s->*fn)(n);
    });
  };
  // The call also fills in stars, which the Won case reads.
  switch (rules::ChallengeEntryOf(*u, row, &stars)) {
    case rules::ChallengeEntry::Reach:
      Show(item->FindChild("lock"), true);
      Show(item->FindChild("reachlv"), true);
      SetTxt(item->FindChild("reachlv"), LF("reach_level", std::to_string(row.unlockLevel)));
      break;
    case rules::ChallengeEntry::Locked:
      Show(item->FindChild("lock"), true);
      Show(unlock, true);
      SetTxt(unlock, std::to_string(row.unlockCoin));
      bind(unlock, &DifficultyUI::OnUnlock);
      break;
    case rules::ChallengeEntry::Play: {
      Node* coin = item->FindChild("coin");
      Show(coin, true);
      // The reward lookup is numbered from 0 while challenge ids are one higher: challenge 5 reads
      // entry 4. Without an entry the row's own coin value is shown.
      auto reward = CsvManager::Ins().FindLvRewardDifficulty(n - 1);
      SetTxt(coin, "+" + std::to_string(reward ? reward->coin : row.coin));
      Show(play, true);
      bind(play, &DifficultyUI::OnPlay);
      break;
    }
    case rules::ChallengeEntry::Won: {
      Node* st = item->FindChild("stars");
      Show(st, true);
      // With 2 stars, star0, star1 and notstar2 are shown. The loop ends at once if the stars node
      // is missing.
      for (int i = 0; i < 3 && st; ++i) {
        Show(st->FindChild("star" + std::to_string(i)), i < stars);
        Show(st->FindChild("notstar" + std::to_string(i)), i >= stars);
      }
      Show(restart, true);
      // A replay goes through the same handler and checks as a first play.
      bind(restart, &DifficultyUI::OnPlay);
      break;
    }
  }
}

void DifficultyUI::OnUnlock(int32_t n) {
  UserData* u = User();
  const TDifficultyLv* row = _Row(n);
  if (!u || !row || bClosing) return;
  if (!rules::UnlockChallenge(*u, *row)) {
    // The hint appears only when coins are short; any other refusal passes silently.
    if (u->coin < row->unlockCoin) UIBase::Ins()->ShowHintTxt(L("not_enough_coins"));
    return;
  }
  LocalEvent::Send("syncdata");
  // Only this row is repainted, and its button changes to match the new state.
  if (Node* item = Entry(n)) _Fill(item, *row);
}

void DifficultyUI::OnPlay(int32_t n) {
  UserData* u = User();
  const TDifficultyLv* row = _Row(n);
  // PlayChallenge stands last because it may change the record; the earlier checks keep it from
  // running on a closing page or an unknown row.
  if (!u || !row || bClosing || !rules::PlayChallenge(*u, *row)) return;
  // Set only after the rules accept the level, so a refusal leaves the page usable.
  bClosing = true;
  SaveAndStart();
  UIBase::Ins()->CloseMoveWin(true, -1);
}

void DifficultyUI::OnClose() {
  if (bClosing) return;
  bClosing = true;
  // The game is restarted only if LeaveChallengeList returns true; otherwise the page just closes.
  if (UserData* u = User(); u && rules::LeaveChallengeList(*u)) SaveAndStart();
  UIBase::Ins()->CloseMoveWin(true, -1);
}

}  // namespace unpark

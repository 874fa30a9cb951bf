/*
 * Builds one row per task id in the player's record and keeps ids_ and rows_ in step, so that Row
 * can find a row by its id. _SetItem fills a row, once in full and later only for what changes. A
 * tap leads to OnGo, which opens the place where the task is done, or to OnClaim, which pays and
 * then refreshes the other rows. bClosing stops go and close taps once the page is on its way out.
 */
#include "progress/screens/TaskUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/rules/TaskRules.h"
#include "progress/screens/DifficultyUI.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"
#include "tables/CsvManager.h"
#include "tables/TableRecords.h"

namespace unpark {

using namespace gameui;
using namespace pagekit;

namespace {
UserData* User() { return UserData::user.get(); }
std::shared_ptr<const TaskData> TaskRow(int32_t id) { return CsvManager::Ins().GetCsvLineData<TaskData>(id); }
}  // namespace

void TaskUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<TaskUI>(); });
}

void TaskUI::Start() {
  Node* n = node();
  top = n->FindDeep("top");
  extraReward = n->FindDeep("extraReward");
  scrollView = n->FindDeep("scrollView");
  preItem = n->FindDeep("preItem");
  gotAnim = n->FindDeep("gotAnim");
  Show(gotAnim.get(), false);
  Show(preItem.get(), false);
  LocalizeTexts(top.get(), {{"title", "daily_tasks"}});
  // Done on the prototype before the loop below clones it, which saves setting the captions row by
  // row.
  LocalizeTexts(preItem.get(), {{"gotoBtn", "btn_go"}, {"notBtn", "btn_go"}, {"getBtn", "btn_claim"}});
  CompRef<TaskUI> self(this);
  NewButton::Bind(n->FindDeep("closeBtn"), [self] {
    if (TaskUI* s = self.get()) s->OnCloseBtn();
  });

  UIBase* ui = UIBase::Ins();
  float y0 = FitHeader(top.get()) - 150;
  SetPos(extraReward.get(), {0, y0 - 70});
  SetPos(scrollView.get(), {0, y0 - 200});
  // The height spans from the list's y position down to the lower screen edge at -uiheight / 2:
  // with y0 = 600 and a height of 1920 it is 600 + 960 - 200 = 1360.
  SetSize(scrollView.get(), {1000, y0 + ui->uiheight / 2.0f - 200});

  UserData* u = User();
  if (!u) return;
  // Tasks are made here only when the record holds none; existing ones are shown as they are.
  if (u->taskInfo.empty()) {
    u->CreateTask();
    LocalEvent::Send("syncdata");
  }
  Node* content = scrollView ? scrollView->FindDeep("content") : nullptr;
  for (int32_t id : u->taskInfo) {
    Node* row = CloneRow(preItem.get(), content);
    // The id and its row are added together, even when the clone is null, because Row and OnClaim
    // rely on equal indices.
    ids_.push_back(id);
    rows_.emplace_back(row);
    if (row) _SetItem(row, id, true);
  }
  StackRows(content, Size(preItem.get()).y + 20);
}

void TaskUI::Update(float) { TurnGlows(scrollView.get(), 1); }

Node* TaskUI::Row(int32_t id) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) return rows_[i].get();
  return nullptr;
}

// With `first` the fixed parts are set too: title, reward and button handlers. Later calls pass
// false and touch only the progress and what depends on the state.
void TaskUI::_SetItem(Node* item, int32_t id, bool first) {
  auto r = TaskRow(id);
  const UserData* u = User();
  if (!r || !u) return;
  if (first) {
    SetTxt(item->FindChild("title"), L(r->title));
    int32_t v = 0;
    Node* icon = item->FindChild("icon");
    if (r->ticket > 0) {
      SetSprite(icon, "gameres/common/ticket", {140, 118});
      v = r->ticket;
    }
    if (r->coin > 0) {
      // The picture follows the amount counted so far (the tickets of a task that pays both).
      SetSprite(icon, CoinIcon(v));
      v = r->coin;
    }
    SetTxt(item->FindChild("count"), "x" + std::to_string(v));
    CompRef<TaskUI> self(this);
    NewButton::Bind(item->FindChild("gotoBtn"), [self, id] {
      if (TaskUI* s = self.get()) s->OnGo(id);
    });
    NewButton::Bind(item->FindChild("getBtn"), [self, id] {
      if (TaskUI* s = self.get()) s->OnClaim(id);
    });
  }
  const int32_t p = rules::TaskProgress(*u, id, r->target);
  SetTxt(item->FindChild("progress"), std::to_string(p) + "/" + std::to_string(r->target));
  // A target of 0 would divide by zero, so the bar is then left alone. Progress 3 of 5 fills it to
  // 0.6.
  if (r->target > 0) SetFill(item->FindDeep("bar1"), float(p) / float(r->target));
  const auto state = rules::TaskStateOf(*u, *r);
  Show(item->FindChild("gotIcon"), state == rules::TaskState::Claimed);
  Show(item->FindChild("getBtn"), state == rules::TaskState::Finished);
  Show(item->FindChild("glow"), state == rules::TaskState::Finished);
  // An open task shows gotoBtn, except task 5, which shows notBtn; that button gets no handler
  // here.
  Show(item->FindChild("gotoBtn"), state == rules::TaskState::Open && id != 5);
  Show(item->FindChild("notBtn"), state == rules::TaskState::Open && id == 5);
}

void TaskUI::OnGo(int32_t id) {
  if (bClosing) return;
  UIBase* ui = UIBase::Ins();
  switch (rules::TaskGoFor(id)) {
    case rules::TaskGo::OrdinaryLevel:
      // "syncdata" goes out before "start_game", so listeners have the new level from the record
      // when the game starts. The page closes even if the record refused the move.
      if (UserData* u = User(); u && rules::GoToOrdinaryLevel(*u)) {
        LocalEvent::Send("syncdata");
        LocalEvent::Send("start_game");
      }
      OnCloseBtn();
      break;
    case rules::TaskGo::SkinShop:
      if (HasTemplate("prefabs/skinui")) ui->MoveWinAinm("prefabs/skinui", true);
      break;
    case rules::TaskGo::ChallengeList:
      ui->MoveWinAinm(DifficultyUI::kTemplate, true);
      break;
    case rules::TaskGo::Home:
      if (HasTemplate("prefabs/home")) ui->MoveWinAinm("prefabs/home", false);
      break;
    case rules::TaskGo::Nothing: break;
  }
}

void TaskUI::OnClaim(int32_t id) {
  UserData* u = User();
  auto r = TaskRow(id);
  Node* item = Row(id);
  if (!u || !r || !item) return;
  // Paid at the press, so a window closed during the stamp keeps the reward.
  if (!rules::ClaimTask(*u, *r)) return;
  LocalEvent::Send("syncdata");
  for (const char* name : {"gotoBtn", "getBtn", "glow"}) Show(item->FindChild(name), false);
  Node* gotIcon = item->FindChild("gotIcon");
  Node* stamp = CloneRow(gotAnim.get(), node());
  // The stamp finishes later, when the page may be gone, so its callback holds references that can
  // turn null.
  NodeRef iconRef(gotIcon), stampRef(stamp);
  // gotIcon appears only when the stamp lands. The loop below skips the claimed row because
  // _SetItem would show the icon at once.
  Stamp(stamp, gotIcon, 3, 0.15f, 1.05f, 0.03f, [iconRef, stampRef] {
    Show(iconRef.get(), true);
    if (Node* s = stampRef.get()) s->Destroy();
  });
  // Task 5 counts the claims, so the other rows may change with this one.
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] != id)
      if (Node* row = rows_[i].get()) _SetItem(row, ids_[i], false);
}

void TaskUI::OnCloseBtn() {
  if (bClosing) return;
  // Not reset anywhere, so a second tap or back action can't close another window.
  bClosing = true;
  UIBase::Ins()->CloseMoveWin(true, -1);
}

}  // namespace unpark

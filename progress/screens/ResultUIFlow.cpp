#include "progress/screens/ResultUIFlow.h"

#include <algorithm>

#include "board/GameModel.h"
#include "engine/Math.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/screens/BigcarLvUI.h"
#include "progress/screens/BossLvUI.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/GameUIServices.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"

namespace unpark {

namespace {
// The tutorial's three level steps.
constexpr int32_t kNoviceLevelSteps[] = {0, 1, 2};

template <typename UI>
void OpenOffer(const char* path, int lv, int coin) {
  UIBase::Ins()->ShowPOPWin(path, [lv, coin](Node* content) {
    if (UI* ui = content ? content->GetComponent<UI>() : nullptr) ui->InitUI(lv, coin);
  });
}
}  // namespace

ResultFlow::Next& ResultFlow::Last() {
  static Next n;
  return n;
}

ResultFlow::Offer ResultFlow::SlotAfter(int lv) {
  if (lv < GameModel::lvstart_boss) return Offer::None;
  int d = lv - GameModel::lvstart_boss;
  if (d > 0 && d % (GameModel::lvinterval_boss * GameModel::lvinterval_bigcar) == 0) return Offer::Bigcar;
  if (d % GameModel::lvinterval_boss == 0) return Offer::Boss;
  return Offer::None;
}

ResultFlow::Next ResultFlow::Decide(UserData& u, bool win) {
  Next next;
  const MapConfig& maps = MapConfig::Ins();
  if (win) u.lv += 1;
  switch (u.emlvt) {
    case EmLvType::ORDINARY: {
      // The level after the last map is never a missing map: the last one is played again, and
      // no special level is offered for a slot that was not reached.
      if (win && !maps.FindMapWithTypeIdx(EmLvType::ORDINARY, u.lv)) {
        u.lv = std::max(0, u.lv - 1);
        u.ordinarylv = u.lv;
        next.lastLevel = true;
        next.startGame = true;
        break;
      }
      u.ordinarylv = u.lv;
      Offer slot = win ? SlotAfter(u.lv) : Offer::None;
      if (slot != Offer::None) {
        next.offer = slot;
        int idx = slot == Offer::Bigcar ? u.bigcarlv : u.bosslv;
        EmLvType mode = slot == Offer::Bigcar ? EmLvType::BIGCAR : EmLvType::BOSS;
        if (const MapTile* m = maps.FindMapWithTypeIdx(mode, idx)) {
          next.offerLv = m->lv;
        } else {
          // Every special level of that kind is done: the ordinary levels go on.
          next.startGame = true;
        }
        break;
      }
      next.startGame = true;
      break;
    }
    case EmLvType::BIGCAR:
    case EmLvType::BOSS:
      if (win) {
        (u.emlvt == EmLvType::BIGCAR ? u.bigcarlv : u.bosslv) = u.lv;
        u.emlvt = EmLvType::ORDINARY;
        u.lv = u.ordinarylv;
      }
      next.startGame = true;
      break;
    case EmLvType::DIFFICULTY:
      next.startGame = !win;
      break;
  }
  return next;
}

ResultFlow::Next ResultFlow::NextLevel(bool win) {
  UserData* u = UserData::user.get();
  if (!u) return {};
  for (int32_t step : kNoviceLevelSteps)
    if (GameUIServices::IsNovice(step)) {
      LocalEvent::Send("novice", step, std::string("end"), Vec3{}, Vec2{});
      break;
    }
  GameUIServices::FinishLevel(static_cast<int>(u->emlvt), u->lv + 1);
  Next next = Decide(*u, win);
  Last() = next;
  if (next.lastLevel) UIBase::Ins()->ShowHintTxt(gameui::L("you_h_c_a_l_l_n_l"));
  if (next.offer != Offer::None && next.offerLv >= 0) {
    const bool big = next.offer == Offer::Bigcar;
    const CsvManager& csv = CsvManager::Ins();
    int coin = 0;
    if (big) {
      if (auto row = csv.FindLvRewardBigcar(next.offerLv)) coin = row->coin;
      OpenOffer<BigcarLvUI>(kBigcarUI, next.offerLv, coin);
    } else {
      if (auto row = csv.FindLvRewardBoss(next.offerLv)) coin = row->coin;
      OpenOffer<BossLvUI>(kBossUI, next.offerLv, coin);
    }
  }
  if (next.startGame) LocalEvent::Send("start_game");
  LocalEvent::Send("syncdata");
  return next;
}

int ResultFlow::StoreChallenge(UserData& u, int curstar) {
  int old = u.GetDifficultyStar(u.lv);
  int paid = 0;
  if (old == 0 && curstar > 0) {
    if (auto row = CsvManager::Ins().FindLvRewardDifficulty(u.lv)) paid = std::max(0, row->coin);
    u.coin += paid;
    u.passDifficultyCount += 1;
  }
  u.SetDifficultyStar(u.lv, std::max(old, curstar));
  return paid;
}

void ResultFlow::OpenChallengeList() {
  if (gameui::HasTemplate(kDifficultyUI)) {
    UIBase::Ins()->MoveWinAinm(kDifficultyUI, false);
    return;
  }
  // Without the list there is nowhere to choose from: back to the ordinary levels.
  UserData* u = UserData::user.get();
  if (!u) return;
  u->emlvt = EmLvType::ORDINARY;
  u->lv = u->ordinarylv;
  LocalEvent::Send("start_game");
  LocalEvent::Send("syncdata");
}

}  // namespace unpark

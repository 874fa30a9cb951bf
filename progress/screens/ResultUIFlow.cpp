/*
 * Carries the game on from a closed result window. NextLevel ends a tutorial step still running,
 * reports the level, then lets the rules change the record and acts on their answer: a hint after
 * the last level, an offer window, or "start_game". OpenChallengeList only slides in the list when
 * its template exists and otherwise changes the record itself. Wherever the record is changed,
 * "syncdata" goes out last, after the change it announces.
 */
#include "progress/screens/ResultUIFlow.h"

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
#include "engine/World.h"

namespace unpark {

namespace {
// The tutorial's three level steps.
constexpr int32_t kNoviceLevelSteps[] = {0, 1, 2};

template <typename UI>
void OpenOffer(const char* path, int lv, int coin) {
  // The window's content reaches the callback as a pointer that is tested first, so a missing
  // window or component skips InitUI instead of crashing.
  UIBase::Ins()->ShowPOPWin(path, [lv, coin](Node* content) {
    if (UI* ui = content ? content->GetComponent<UI>() : nullptr) ui->InitUI(lv, coin);
  });
}
}  // namespace

ResultFlow::Next& ResultFlow::Last() {
  return World::Current().Get<Next>();
}

ResultFlow::Next ResultFlow::NextLevel(bool win) {
  UserData* u = UserData::user.get();
  if (!u) return {};
  for (int32_t step : kNoviceLevelSteps)
    if (GameUIServices::IsNovice(step)) {
      LocalEvent::Send("novice", step, std::string("end"), Vec3{}, Vec2{});
      break;
    }
  // Must come before rules::NextLevel, which gets the record by reference and may change lv: a
  // record at lv 4 reports 5 here.
  GameUIServices::FinishLevel(static_cast<int>(u->emlvt), u->lv + 1);
  Next next = rules::NextLevel(*u, win, MapConfig::Ins());
  Last() = next;
  if (next.lastLevel) UIBase::Ins()->ShowHintTxt(gameui::L("you_h_c_a_l_l_n_l"));
  if (next.offer != Offer::None && next.offerLv >= 0) {
    const bool big = next.offer == Offer::Bigcar;
    const CsvManager& csv = CsvManager::Ins();
    // Stays 0 when the table has no row for the offered level; the offer still opens.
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

void ResultFlow::OpenChallengeList() {
  if (gameui::HasTemplate(kDifficultyUI)) {
    UIBase::Ins()->MoveWinAinm(kDifficultyUI, false);
    return;
  }
  // Without the list there is nowhere to choose from: back to the ordinary levels.
  UserData* u = UserData::user.get();
  if (!u) return;
  rules::BackToOrdinary(*u);
  LocalEvent::Send("start_game");
  LocalEvent::Send("syncdata");
}

}  // namespace unpark

#include "progress/screens/GameScene.h"

#include "progress/screens/GameStage.h"

#include "board/Game.h"
#include "board/GameRecord.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/UITemplates.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/RegisterFrameworkUI.h"
#include "progress/screens/BigcarLvUI.h"
#include "progress/screens/BossLvUI.h"
#include "progress/screens/GameUI.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/ResultUI.h"
#include "progress/screens/RewardUI.h"
#include "progress/record/UserData.h"

namespace unpark {

void RegisterGameScreens() {
  RegisterFrameworkUI();
  GameUI::RegisterBehaviour();
  ResultUI::RegisterBehaviour();
  RewardUI::RegisterBehaviour();
  BossLvUI::RegisterBehaviour();
  BigcarLvUI::RegisterBehaviour();
}

void SyncGameRecord() {
  const UserData* u = UserData::user.get();
  if (!u) return;
  GameRecord& r = GameRecord::Cur();
  r.emlvt = u->emlvt;
  r.lv = u->lv;
  r.ordinarylv = u->ordinarylv;
  r.skincar = u->skincar;
  r.skinscenery = u->skinscenery;
  r.skinexhaust = u->skinexhaust;
  r.skinrole = u->skinrole;
  r.dailySock = u->dailySock;
  r.sockSum = u->sockSum;
  r.isShowBoxNovice = u->isShowBoxNovice;
  r.noviceLv1Pending = GameUIServices::IsNovice(0);
  r.noviceLv2Pending = GameUIServices::IsNovice(1);
  r.noviceLv3Pending = GameUIServices::IsNovice(2);
  r.canSignToday = u->IsCanSignIn();
}

void BuildGameScene(Scene& /*scene*/) {
  UIBase::CreateSceneRoots();
  RegisterGameScreens();
  UIBase* ui = UIBase::Ins();
  if (ui->uiwidth <= 0) ui->UpdateScreenMetrics();

  Game::s_showResult() = [](bool win, int stars, int loseType) {
    UIBase::Ins()->ShowPOPWin(ResultUI::kTemplate, [win, stars, loseType](Node* content) {
      if (ResultUI* r = content ? content->GetComponent<ResultUI>() : nullptr) r->InitResult(win, stars, loseType);
    });
  };

  Node* board = Node::Create("board");
  // Registered before the board's own handler, so that every level is built from the record as
  // it stands when "start_game" is sent.
  LocalEvent::On("start_game", "GameScene::SyncRecord", [] { SyncGameRecord(); }, board);
  LocalEvent::On("reset_game", "GameScene::SyncRecord", [] { SyncGameRecord(); }, board);
  SyncGameRecord();
  Game* game = board->AddComponent<Game>();
  GameStage::Build(board);
  if (Node* layer = ui->GetCurUI()) {
    if (Node* screen = UITemplates::Instantiate(GameUI::kTemplate, layer)) {
      screen->name = "gameui";
      game->gameui = screen;
    } else {
      Log::Error("GameScene: the in-level screen could not be made from " + std::string(GameUI::kTemplate));
    }
  }
  Log::Info("GameScene---built");
}

}  // namespace unpark

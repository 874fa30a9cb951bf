/*
 * Puts the game scene together: window roots, screen behaviours, results hook, board, and last the
 * in-level screen. Behaviours are registered before the screen is instantiated, since templates
 * find them by registered name. The Game component on the board keeps the reference to that
 * screen.
 */
#include "progress/screens/GameScene.h"

#include "progress/screens/GameStage.h"

#include "board/Game.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/UITemplates.h"
#include "framework/UIBase.h"
#include "framework/ui/RegisterFrameworkUI.h"
#include "progress/screens/BigcarLvUI.h"
#include "progress/screens/BossLvUI.h"
#include "progress/screens/ChristmasUI.h"
#include "progress/screens/DifficultyUI.h"
#include "progress/screens/ExtraRewardUI.h"
#include "progress/screens/GameUI.h"
#include "progress/screens/ResultUI.h"
#include "progress/screens/RewardUI.h"
#include "progress/screens/ShopScreens.h"
#include "progress/screens/SignUI.h"
#include "progress/screens/TaskUI.h"

namespace unpark {

void RegisterGameScreens() {
  RegisterFrameworkUI();
  GameUI::RegisterBehaviour();
  ResultUI::RegisterBehaviour();
  RewardUI::RegisterBehaviour();
  BossLvUI::RegisterBehaviour();
  BigcarLvUI::RegisterBehaviour();
  shopui::RegisterShopScreens();
  DifficultyUI::RegisterBehaviour();
  SignUI::RegisterBehaviour();
  TaskUI::RegisterBehaviour();
  ExtraRewardUI::RegisterBehaviour();
  ChristmasUI::RegisterBehaviour();
}

void BuildGameScene(Scene& /*scene*/) {
  UIBase::CreateSceneRoots();
  RegisterGameScreens();
  UIBase* ui = UIBase::Ins();
  if (ui->uiwidth <= 0) ui->UpdateScreenMetrics();

  // The hook is in place before the Game component exists. The results are copied into the inner
  // callback, which runs when the window hands over its content.
  Game::s_showResult() = [](bool win, int stars, int loseType) {
    UIBase::Ins()->ShowPOPWin(ResultUI::kTemplate, [win, stars, loseType](Node* content) {
      if (ResultUI* r = content ? content->GetComponent<ResultUI>() : nullptr) r->InitResult(win, stars, loseType);
    });
  };

  Node* board = Node::Create("board");
  Game* game = board->AddComponent<Game>();
  GameStage::Build(board);
  // The screen goes on the current window layer. If its template fails, the error is logged and
  // the board stays without a screen.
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

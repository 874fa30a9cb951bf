/*
 * Plays the part of a player who skips a level by ad. When a listed level starts in mode 0, it
 * waits the script's delay and then presses the game's own skip button.
 */
#include "services/standin/ScriptedPlayer.h"

#include <algorithm>

#include "board/Game.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "progress/screens/GameUI.h"
#include "services/Services.h"
#include "services/standin/StandIns.h"

namespace unpark {

void ScriptedPlayer::OnLevelStart(int mode, int level) {
  if (!Services::On() || mode != 0) return;
  const ServiceScript& s = Services::Cur().script;
  if (std::find(s.skipByAdLevels.begin(), s.skipByAdLevels.end(), level) == s.skipByAdLevels.end()) return;
  StandIns::After(s.skipAfter, [level] {
    // Looked up after the delay, since the board may be gone or the level over by then; in either
    // case nothing is pressed.
    Node* board = Scenes::Active().FindRoot("board");
    Game* g = board ? board->GetComponent<Game>() : nullptr;
    GameUI* ui = g && g->gameui.get() ? g->gameui.get()->GetComponent<GameUI>() : nullptr;
    if (!ui || g->bEnd) return;
    Log::Info("ScriptedPlayer: skip by ad on level " + std::to_string(level));
    Services::Call("player", "SkipByAd", {{"level", level}});
    ui->OnSkipBtn();
  });
}

}  // namespace unpark

#include "app/game/LevelScene.h"

#include "progress/screens/GameStage.h"

#include <cmath>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameRecord.h"
#include "engine/AssetPath.h"
#include "engine/Camera.h"
#include "engine/Lighting.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/model/MeshRenderer.h"
#include "framework/I18NManager.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/AtlasSprites.h"
#include "framework/ui/RegisterFrameworkUI.h"
#include "tables/MapConfig.h"
#include "engine/World.h"

namespace unpark {
namespace {

constexpr const char* kLanguageTable = "config/language";

struct OpenedGame {
  CompRef<Game> game;
};
struct StandInRecord {
  GameRecord record;
};

CompRef<Game>& TheGame() {
  return World::Current().Get<OpenedGame>().game;
}

// The record of a run without the saved one: it names the level, the rest is a first start.
GameRecord& StandIn() {
  return World::Current().Get<StandInRecord>().record;
}

// Without the results screen in the run, the level's end is logged and the board goes on by
// itself: to the next level of the mode after a win, the same level again after a loss.
void ShowResultInPlace(bool win, int stars, int loseType) {
  Game* g = LevelScene::Current();
  if (!g) return;
  std::string key = MapConfig::LevelKey(g->emlvt, g->maplv);
  Log::Info("level " + key + (win ? ": won, " + std::to_string(stars) + " stars" :
                                    ": lost (" + std::to_string(loseType) + ")"));
  UIBase::AddTimeOnce(
      [win] {
        Game* game = LevelScene::Current();
        if (!game) return;
        GameRecord& rec = StandIn();
        if (win && MapConfig::Ins().FindMapWithTypeIdx(rec.emlvt, rec.lv + 1)) ++rec.lv;
        GameBus::Send("start_game");
      },
      2.0f, g->node(), "level_next");
}

}  // namespace

bool LevelScene::LoadMaps(const std::string& file, std::string* error) {
  MapStore& store = MapConfig::Ins().mapTiles;
  if (file.empty() && store.size() > 0) return true;
  std::string resolved;
  std::optional<std::string> text =
      file.empty() ? AssetPath::ReadText(MapConfig::kAssetName, &resolved) : AssetPath::ReadFile(file);
  if (!file.empty()) resolved = file;
  if (!text) {
    if (error) *error = "cannot read the level maps " + (file.empty() ? std::string(MapConfig::kAssetName) : file);
    return false;
  }
  if (auto e = MapConfig::Parse(*text, resolved, store)) {
    if (error) *error = e->ToString();
    return false;
  }
  return true;
}

bool LevelScene::Open(const std::string& key, int cameraType, std::string* error) {
  if (!LoadMaps("", error)) return false;
  const MapTile* map = MapConfig::Ins().FindMapWithKey(key);
  if (!map) {
    if (error) *error = "no level " + key;
    return false;
  }
  StandIn().emlvt = map->emlvt;
  StandIn().lv = map->lv;
  GameRecord::SetSource([] { return StandIn(); });
  MapConfig::Ins().SetCurLevelSource([] { return std::make_pair(StandIn().emlvt, int32_t(StandIn().lv)); });

  if (!Game::s_showResult()) Game::s_showResult() = ShowResultInPlace;
  RegisterFrameworkUI();
  AtlasSprites::Install();
  UIBase::CreateSceneRoots();
  // No start-up ran to load the base windows, which measure the screen: the bubbles over the
  // board are sized from it.
  if (UIBase* ui = UIBase::Ins(); ui->uiwidth <= 0) ui->UpdateScreenMetrics();
  // Nor the language table: the windows' texts are its keys until it is read, as start-up does.
  if (I18NManager* i18n = I18NManager::Ins(); !i18n->IsLoaded()) i18n->InitLanguage(kLanguageTable, nullptr);

  Node* board = Node::Create("board");
  Game* game = board->AddComponent<Game>();
  game->cameratype = cameraType;
  GameStage::Build(board);
  TheGame() = CompRef<Game>(game);
  return true;
}

Game* LevelScene::Current() { return TheGame().get(); }

}  // namespace unpark

#include "app/game/LevelView.h"

#include "app/game/DemoScene.h"
#include "app/game/LevelScene.h"
#include "engine/Log.h"

namespace unpark {
namespace {
LevelView::Opener& TheOpener() {
  static LevelView::Opener o = &LevelScene::Open;
  return o;
}
}  // namespace

void LevelView::SetOpener(Opener opener) { TheOpener() = std::move(opener); }

void LevelView::Show(const std::string& key, int cameraType) {
  DemoSceneOptions o;
  if (DemoScene::OptionsForKey(key, &o)) {
    o.cameraType = cameraType;
    DemoScene::Build(o);
    return;
  }
  std::string why = "no level opener";
  if (TheOpener() && TheOpener()(key, cameraType, &why)) return;
  Log::Info("level " + key + ": " + why + "; showing the demo lot");
  o.cameraType = cameraType;
  DemoScene::Build(o);
}

}  // namespace unpark

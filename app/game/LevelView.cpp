/*
 * Hands a request to show a level to a replaceable opener, LevelScene::Open until SetOpener
 * installs another; with an empty opener, Show fails with a reason.
 */
#include "app/game/LevelView.h"

#include "app/game/LevelScene.h"

namespace unpark {
namespace {
LevelView::Opener& TheOpener() {
  static LevelView::Opener o = &LevelScene::Open;
  return o;
}
}  // namespace

void LevelView::SetOpener(Opener opener) { TheOpener() = std::move(opener); }

bool LevelView::Show(const std::string& key, int cameraType, std::string* error) {
  if (!TheOpener()) {
    if (error) *error = "no level opener";
    return false;
  }
  return TheOpener()(key, cameraType, error);
}

}  // namespace unpark

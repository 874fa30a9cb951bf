#pragma once
// A game-like UI world: the scene roots, the framework's behaviours, fresh wallet and settings,
// a 720 x 1280 screen, and helpers to press widgets through real pointer events.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/Wallet.h"
#include "framework/ui/RegisterFrameworkUI.h"
#include "framework/ui/SettingUI.h"
#include "framework/ui/UISound.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

class UIWorld : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetScreen(720, 1280);
    RegisterFrameworkUI();
    UIBase::CreateSceneRoots();
    ui = UIBase::Ins();
    ui->UpdateScreenMetrics();
    ui->bannerHeight = 175;
  }
  void SetScreen(int w, int h) {
    Screen::SetSize(w, h);
    Screen::SetSafeArea({0, 0, float(w), float(h)});
  }
  // Frames until the condition holds (at most `max`); true when it did.
  bool Until(const std::function<bool()>& cond, int max = 300) {
    for (int i = 0; i < max; ++i) {
      if (cond()) return true;
      Frames(1);
    }
    return cond();
  }
  // The widget's centre in screen pixels.
  static Vec2 Center(const Node* n) {
    UIRect r = RectTransform::RectOf(n);
    return r.center() * Canvas::ScaleFactor();
  }
  void Click(const Node* n) {
    backend.Down(Center(n));
    backend.Up(Center(n));
    Frames(1);
  }
  int SyncCount() const { return *syncs; }
  void CountSyncs() {
    LocalEvent::On("syncdata", "test", [s = syncs] { ++*s; }, nullptr);
  }
  UIBase* ui = nullptr;
  std::shared_ptr<int> syncs = std::make_shared<int>(0);
};

}  // namespace unpark::test

// The level scene builds a shipped level with the real level controller, and pointer events from
// the back end (the mouse in a window) reach the board's swipe through the UI's dispatcher.
#include <gtest/gtest.h>

#include "tables/MapConfig.h"

#include "BuildInfo.h"
#include "app/game/LevelScene.h"
#include "board/Game.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class LevelSceneTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
    Screen::SetSize(720, 1280);
  }

  // Opens `key` and runs until the cars have appeared and the board takes input.
  Game* OpenPlayable(const std::string& key) {
    std::string err;
    EXPECT_TRUE(LevelScene::Open(key, 0, &err)) << err;
    for (int i = 0; i < 120 && (TouchLocks::IsLocked() || !LevelScene::Current() ||
                                LevelScene::Current()->mCars.empty());
         ++i)
      Frames(1);
    EXPECT_FALSE(TouchLocks::IsLocked());
    return LevelScene::Current();
  }

  // A flick as the mouse makes it: press on the car's centre, one fast move, release.
  void Flick(Car* car, Vec2 dir) {
    Vec3 s = Camera::main()->WorldToScreenPoint(car->position());
    Vec2 p{s.x, s.y};
    backend.Down(p);
    Frames(1);
    backend.Move(p + dir * 40.0f);
    Frames(1);
    backend.Up(p + dir * 40.0f);
    Frames(1);
  }
};

TEST_F(LevelSceneTest, BuildsTheShippedLevelWithItsCameraAndLayers) {
  Game* g = OpenPlayable("0_5");
  ASSERT_NE(g, nullptr);
  // The board matches its map, whatever the shipped set holds at 0_5.
  const MapTile* m = MapConfig::Ins().FindMapWithKey("0_5");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(g->lvwidth, m->width);
  EXPECT_EQ(g->lvheight, m->height);
  EXPECT_EQ(g->mNulltiles.size(), size_t(m->width * m->height));
  size_t cars = 0;
  for (const TileData& t : m->tiles) cars += (t.emtt >= EmTType::CAR0 && t.emtt <= EmTType::CAR4) ? 1 : 0;
  EXPECT_EQ(g->mCars.size(), cars);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_GT(Camera::main()->node()->position().y, 10.0f);  // the angled view from above
  // The window manager's layers exist, so the UI sees pointer events before the board.
  EXPECT_NE(Scenes::Active().FindRoot("EventSystem"), nullptr);
  EXPECT_NE(Scenes::Active().FindRoot("Canvas"), nullptr);
  // Every car stands inside the lot and on screen.
  for (Car* c : g->mCars) {
    Vec3 s = Camera::main()->WorldToScreenPoint(c->position());
    EXPECT_GT(s.z, 0);
    EXPECT_TRUE(s.x > 0 && s.x < 720 && s.y > 0 && s.y < 1280) << s.x << "," << s.y;
  }
}

TEST_F(LevelSceneTest, ALevelOpenedOnItsOwnSpeaksTheLanguageNotTheTableKeys) {
  ASSERT_NE(OpenPlayable("0_0"), nullptr);
  for (int i = 0; i < 60 && !I18NManager::Ins()->IsLoaded(); ++i) Frames(1);
  EXPECT_TRUE(I18NManager::Ins()->IsLoaded());
  EXPECT_EQ(I18NManager::Ins()->Localize("find_w_f_m"), "Find a way out for me!");
}

TEST_F(LevelSceneTest, UnknownLevelIsRefusedWithItsKey) {
  std::string err;
  EXPECT_FALSE(LevelScene::Open("9_99", 0, &err));
  EXPECT_NE(err.find("9_99"), std::string::npos) << err;
  EXPECT_EQ(LevelScene::Current(), nullptr);
}

TEST_F(LevelSceneTest, MouseFlickLaunchesTheCarAndCountsAMove) {
  Game* g = OpenPlayable("0_0");
  ASSERT_NE(g, nullptr);
  ASSERT_FALSE(g->mCars.empty());
  Car* car = g->mCars[0];
  Vec3 before = car->position();
  int steps = g->remainStep;
  // Headings 0/180 move up or down the lot, 90/270 across it: flick along the car's own axis.
  bool upright = car->angle == 0 || car->angle == 180;
  Flick(car, upright ? Vec2{0, 1} : Vec2{1, 0});
  EXPECT_NE(car->emms, EmMStatus::NULL_);
  EXPECT_EQ(g->remainStep, steps - 1);
  Frames(10);
  Vec3 after = car->position();
  EXPECT_GT((after - before).Length(), 0.5f);
}

TEST_F(LevelSceneTest, SlowDragMovesNothing) {
  Game* g = OpenPlayable("0_0");
  ASSERT_NE(g, nullptr);
  Car* car = g->mCars[0];
  const Vec3 start = car->position();
  Vec3 s = Camera::main()->WorldToScreenPoint(start);
  Vec2 p{s.x, s.y};
  backend.Down(p);
  Frames(1);
  for (int i = 1; i <= 20; ++i) {
    backend.Move(p + Vec2{0, 3.0f * float(i)});
    Frames(1);
  }
  backend.Up(p + Vec2{0, 60});
  Frames(5);
  EXPECT_EQ(car->emms, EmMStatus::NULL_);
  EXPECT_EQ(car->position(), start);
}

TEST_F(LevelSceneTest, PressOnAWidgetStaysWithTheUI) {
  Game* g = OpenPlayable("0_0");
  ASSERT_NE(g, nullptr);
  // A pop-up's full-screen backdrop over the lot.
  Node* ui = Scenes::Active().FindRoot("Canvas")->FindChild("ui");
  ASSERT_NE(ui, nullptr);
  Node* backdrop = Node::Create("backdrop", ui);
  backdrop->AddComponent<RectTransform>()->Stretch();
  backdrop->AddComponent<UIImage>()->color = {0, 0, 0, 0.5f};
  Car* car = g->mCars[0];
  Flick(car, {0, 1});
  EXPECT_EQ(car->emms, EmMStatus::NULL_);
  EXPECT_EQ(g->pressCarOid, -1);
  // Gone again, the lot takes the same flick.
  backdrop->Destroy();
  Frames(1);
  Flick(car, {0, 1});
  EXPECT_NE(car->emms, EmMStatus::NULL_);
}

TEST_F(LevelSceneTest, FlicksWinTheFirstLevel) {
  Game* g = OpenPlayable("0_0");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->mCars.size(), size_t(2));
  // The first car drives up out of the lot; the second, lying across, to the right.
  Flick(g->mCars[0], {0, 1});
  Frames(20);
  Flick(g->mCars[1], {1, 0});
  for (int i = 0; i < 900 && !g->hasResult; ++i) Frames(1);
  ASSERT_TRUE(g->hasResult);
  EXPECT_TRUE(g->result.win);
  EXPECT_EQ(g->result.loseType, -1);

  // The win moves the run's record on, and the next level is built from it.
  for (int i = 0; i < 600 && g->maplv == 0; ++i) Frames(1);
  EXPECT_EQ(g->maplv, 1);
  EXPECT_EQ(g->playerRecord.lv, 1);
  EXPECT_EQ(MapConfig::Ins().GetCurMapTile(), MapConfig::Ins().FindMapWithKey("0_1"));
}

}  // namespace
}  // namespace unpark

#pragma once
// A board built from a small map given as JSON text, driven through the real frame and pointer
// path: the first frame starts the level controller and builds the level.
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"
#include "tests/testkit/TestWorld.h"
#include "traffic/Roads.h"
#include "engine/anim/Animator.h"

namespace unpark::test {

class GameTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
    GameRecord::Cur() = GameRecord{};
    GameBus::ClearSent();
    GameBus::SetRecording(true);
    GameModel::Seed(5);
    clock = std::make_shared<FixedClock>(int64_t(1717200000000));
    Clock::SetWall(clock);
  }
  void TearDown() override {
    GameBus::SetRecording(false);
    GameBus::ClearSent();
    WorldTest::TearDown();
  }

  // A map record: type, anchor, map angle (counter-clockwise), optional route.
  static std::string Rec(int t, int i, int a = 0, const std::string& rs = "{}") {
    return "{\"t\": " + std::to_string(t) + ", \"i\": " + std::to_string(i) + ", \"a\": " + std::to_string(a) +
           ", \"c\": 1, \"rs\": " + rs + "}";
  }
  // Builds level `key` ("0_0") of a W × H lot holding `records` (Rec() texts), in order.
  void Build(int W, int H, const std::vector<std::string>& records, int limitStep = 0, int limitTime = 0,
             const std::string& key = "0_0", int star3 = 3, int star2 = 2) {
    std::string tiles;
    for (size_t i = 0; i < records.size(); ++i)
      tiles += (i ? ", \"" : "\"") + std::to_string(i) + "\": " + records[i];
    std::string text = "{\"" + key + "\": {\"key\": \"" + key + "\", \"width\": " + std::to_string(W) +
                       ", \"height\": " + std::to_string(H) + ", \"bossToLv\": 0, \"limitTime\": " +
                       std::to_string(limitTime) + ", \"limitStep\": " + std::to_string(limitStep) +
                       ", \"starStep3\": " + std::to_string(star3) + ", \"starStep2\": " + std::to_string(star2) +
                       ", \"starStep1\": 1, \"tiles\": {" + tiles + "}}}";
    auto err = MapConfig::Parse(text, "test-map", MapConfig::Ins().mapTiles);
    ASSERT_FALSE(err) << err->ToString() << "\n" << text;
    const MapTile* map = MapConfig::Ins().FindMapWithKey(key);
    ASSERT_TRUE(map);
    GameRecord::Cur().emlvt = map->emlvt;
    GameRecord::Cur().lv = map->lv;
    Node* board = Node::Create("board");
    game = board->AddComponent<Game>();
    Frames(1);
  }
  // Waits until the cars have appeared and touch is free.
  void Settle() {
    for (int i = 0; i < 120 && TouchLocks::IsLocked("_ToShowAnim"); ++i) Frames(1);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Engine::Get().RunFrame(backend.step);
      clock->Advance(static_cast<int64_t>(backend.step * 1000));
    }
  }
  Tile* Piece(int record, int nth = 0) {
    for (auto& [r, ref] : game->mRecordPieces)
      if (r == record && ref && nth-- == 0) return ref.get();
    return nullptr;
  }
  Car* CarOf(int record) { return dynamic_cast<Car*>(Piece(record)); }
  Vec2 ScreenOf(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Presses the car and moves the pointer by `delta` pixels on the next frame.
  void Flick(Tile* t, Vec2 delta) {
    Vec2 p = ScreenOf(t->position());
    backend.Down(p);
    Frames(1);
    backend.Move(p + delta);
    Frames(1);
    backend.Up(p + delta);
  }
  // Runs until `done` or `max` frames; true when done.
  template <typename F>
  bool RunUntil(F done, int max = 2000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const SentEvent& e : GameBus::Sent()) n += e.name == event;
    return n;
  }

  Game* game = nullptr;
  std::shared_ptr<FixedClock> clock;
};

}  // namespace unpark::test

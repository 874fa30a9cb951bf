#pragma once
// A board built from a small map given as JSON text, driven through the real frame and pointer
// path: the first frame starts the level controller and builds the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildInfo.h"
#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/LevelHarness.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"
#include "traffic/Roads.h"
#include "engine/anim/Animator.h"

namespace unpark::test {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }

  // A map record: type, anchor, map angle (counter-clockwise), optional route.
  static std::string Rec(int t, int i, int a = 0, const std::string& rs = "{}") {
    return "{\"t\": " + std::to_string(t) + ", \"i\": " + std::to_string(i) + ", \"a\": " + std::to_string(a) +
           ", \"c\": 1, \"rs\": " + rs + "}";
  }
  // Level `key` ("0_0") of a W × H lot holding `records` (Rec() texts), in order.
  static void MakeMap(MapTile& out, int W, int H, const std::vector<std::string>& records, int limitStep = 0,
                      int limitTime = 0, const std::string& key = "0_0", int star3 = 3, int star2 = 2) {
    std::string tiles;
    for (size_t i = 0; i < records.size(); ++i)
      tiles += (i ? ", \"" : "\"") + std::to_string(i) + "\": " + records[i];
    std::string text = "{\"" + key + "\": {\"key\": \"" + key + "\", \"width\": " + std::to_string(W) +
                       ", \"height\": " + std::to_string(H) + ", \"bossToLv\": 0, \"limitTime\": " +
                       std::to_string(limitTime) + ", \"limitStep\": " + std::to_string(limitStep) +
                       ", \"starStep3\": " + std::to_string(star3) + ", \"starStep2\": " + std::to_string(star2) +
                       ", \"starStep1\": 1, \"tiles\": {" + tiles + "}}}";
    MapStore maps;
    // Board tests place pieces freely (overlaps included); the loaders' rules are not theirs.
    auto err = MapConfig::Parse(text, "test-map", maps, MapConfig::MapRules::FormatOnly);
    ASSERT_FALSE(err) << err->ToString() << "\n" << text;
    const MapTile* map = maps.Find(key);
    ASSERT_TRUE(map);
    out = *map;
  }
  // Builds that level and runs its first frame.
  void Build(int W, int H, const std::vector<std::string>& records, int limitStep = 0, int limitTime = 0,
             const std::string& key = "0_0", int star3 = 3, int star2 = 2) {
    MapTile map;
    ASSERT_NO_FATAL_FAILURE(MakeMap(map, W, H, records, limitStep, limitTime, key, star3, star2));
    game = level.Build(map);
    Frames(1);
  }
  // Waits until the cars have appeared and touch is free.
  void Settle() {
    for (int i = 0; i < 120 && TouchLocks::IsLocked("_ToShowAnim"); ++i) Frames(1);
  }
  void Frames(int n = 1) { level.Frames(n); }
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
  void Flick(Tile* t, Vec2 delta) { level.Flick(ScreenOf(t->position()), delta); }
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

  LevelHarness level{{.seed = 5, .recordEvents = true}};
  HeadlessBackend& backend = level.backend();
  FixedClock* clock = &level.clock();
  Game* game = nullptr;
};

}  // namespace unpark::test

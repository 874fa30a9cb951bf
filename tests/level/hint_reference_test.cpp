// The fast hint search against the plain one: the same answer, move for move and map for map, on
// every shipped level and on many seeded random lots, along the plans the hints lead to.
#include <sstream>

#include "tests/level/game_fixture.h"
#include "tests/level/record_source.h"
#include "tests/testkit/HintRandomBoard.h"
#include "tests/testkit/ShippedMaps.h"

namespace unpark::test {
namespace {

std::string Describe(const Game::_SSSOP* m) {
  if (!m) return "none";
  std::ostringstream o;
  o << "oid " << m->oid << " angle " << m->angle << " " << m->fridx << "->" << m->rtidx << " emrt " << int(m->emrt)
    << (m->emmaps ? " map" : " nomap");
  return o.str();
}

bool SameMove(const Game::_SSSOP* a, const Game::_SSSOP* b) {
  if (!a || !b) return a == b;
  if (a->oid != b->oid || a->angle != b->angle || a->fridx != b->fridx || a->rtidx != b->rtidx || a->emrt != b->emrt ||
      a->car.get() != b->car.get())
    return false;
  if (bool(a->emmaps) != bool(b->emmaps)) return false;
  return !a->emmaps || *a->emmaps == *b->emmaps;
}

class HintReferenceTest : public GameTest {
 protected:
  // Compares the two searches on the current board, then follows the plan for up to `steps` moves.
  // Returns how many boards needed the second pass.
  int CompareAlong(const std::string& what, int steps, bool freePass = true) {
    int deep = 0;
    for (int s = 0; s < steps; ++s) {
      Game::SSSOPPair ref = game->FindMinStepOutCarReference(freePass);
      Game::SSSOPPair fast = game->FindMinStepOutCar(freePass);
      EXPECT_FALSE(game->bHintIncomplete) << what;
      EXPECT_TRUE(SameMove(ref.first.get(), fast.first.get()))
          << what << " step " << s << " first: ref " << Describe(ref.first.get()) << " fast " << Describe(fast.first.get());
      EXPECT_TRUE(SameMove(ref.second.get(), fast.second.get()))
          << what << " step " << s << " last: ref " << Describe(ref.second.get()) << " fast "
          << Describe(fast.second.get());
      if (!ref.first) break;
      deep += ref.first != ref.second;
      game->ApplyHintMove(*ref.first);
      if (game->mCars.empty()) break;
    }
    return deep;
  }
};

TEST_F(HintReferenceTest, EveryShippedLevelAlongItsPlan) {
  ASSERT_TRUE(test::ReadShippedMaps(&MapConfig::Ins().mapTiles));
  std::vector<std::string> keys;
  for (const auto& [key, map] : MapConfig::Ins().mapTiles) keys.push_back(key);
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    const MapTile* map = MapConfig::Ins().FindMapWithKey(key);
    GameRecord level;
    level.emlvt = map->emlvt;
    level.lv = map->lv;
    ScopedRecordSource source([level] { return level; });
    game = Node::Create("board")->AddComponent<Game>();
    Frames(1);
    Settle();
    CompareAlong(key, 40);
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(HintReferenceTest, SeededRandomLots) {
  int deep = 0, boards = 0;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    hintboard::Rng dims(seed);
    int W = 6 + dims.Below(7), H = 6 + dims.Below(7);
    auto b = hintboard::RandomBoard(seed, W, H, W * H / 4, seed % 3 == 0, seed % 7 == 0 ? 30 : 0);
    if (seed % 4 == 0) hintboard::DropFreeCars(b);
    std::vector<std::string> recs;
    for (const auto& r : b.records) recs.push_back(Rec(r.t, r.i, r.a, r.Route()));
    Build(W, H, recs);
    Settle();
    deep += CompareAlong("seed " + std::to_string(seed), 40, seed % 2 == 0);
    ++boards;
    game->node()->Destroy();
    Frames(1);
  }
  // Plans of several moves are rare on random lots; enough of them must come up to mean something.
  EXPECT_GE(deep, 20) << "of " << boards << " lots";
}

}  // namespace
}  // namespace unpark::test

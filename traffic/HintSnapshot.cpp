// The hint solver's occupancy snapshot and the two primitives both searches share: applying a move
// to a map and scanning a car's path to the edge.
#include "board/Game.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "traffic/HintScan.h"

namespace unpark {

namespace {

// Pieces other than cars count as standing whatever their emms; a car does so only in the three
// states listed.
bool OnLot(const Tile* t) {
  if (!t->IsCar()) return true;
  return t->emms == EmMStatus::NULL_ || t->emms == EmMStatus::PARK || t->emms == EmMStatus::BALL;
}

// The piece anchored at `idx`, searched like FindTileWithTIdx but only among pieces standing on
// the lot: a car on its way out keeps its last anchor, which may now be another piece's.
Tile* PieceAnchoredAt(const Game& g, int32_t idx) {
  if (idx < 0) return nullptr;
  // Cars are searched first and the first match wins, so a car hides any other kind of piece with
  // the same idx.
  for (Car* c : g.mCars)
    if (c->idx == idx && OnLot(c)) return c;
  for (const auto* list : {&g.mRoles, &g.mBoxs, &g.mBarriers, &g.mCovers, &g.mPillars})
    for (Tile* t : *list)
      if (t->idx == idx) return t;
  return nullptr;
}

}  // namespace

namespace {
struct HintBudgets {
  int64_t nodes = 100000;
  int64_t timeUs = 8000;
};
}  // namespace

int64_t& Game::s_hintNodeBudget() { return World::Current().Get<HintBudgets>().nodes; }

int64_t& Game::s_hintTimeBudgetUs() { return World::Current().Get<HintBudgets>().timeUs; }

// The comparison is exact, so the heading must already be snapped to a right angle: 179.99 would
// give the 90/270 pair.
std::pair<float, float> Game::_HintAxis(float heading) {
  if (heading == 0 || heading == 180) return {0.0f, 180.0f};
  return {90.0f, 270.0f};
}

// The underscore keeps cells apart: row 1, column 12 gives 1_12, while row 11, column 2 gives
// 11_2.
std::string Game::_NoareaKey(int32_t row, int32_t col) { return std::to_string(row) + "_" + std::to_string(col); }

// Re-marks mNulltiles from where the roles and cars stand now, then copies the marks into a fresh
// map. It also rewrites idx and nullTiles of the pieces it places, so a call changes the board's
// bookkeeping as well as reading it.
Game::Emmaps Game::GetCurPutSSMI() {
  const int W = lvwidth, H = lvheight;
  // Only car and ROLE0 marks are wiped. Marks of other kinds are not placed again below, so they
  // have to survive this loop.
  for (Tile* t : mNulltiles)
    if (IsCarType(t->emtt) || t->emtt == EmTType::ROLE0) {
      t->emtt = EmTType::NULL_;
      t->idx = -1;
    }
  auto place = [this, W](Tile* p) {
    Vec2 g = p->GetGridSize();
    Vec2 xy = GetTileXYWithGPos(p->position(), g);
    // Row-major index: column 2, row 3 on a lot 6 wide gives 20.
    p->idx = int32_t(xy.x) + int32_t(xy.y) * W;
    p->nullTiles.clear();
    // A piece rounded off the lot marks nothing.
    if (xy.x < 0 || xy.y < 0 || xy.x >= float(W) || xy.y >= float(lvheight)) return;
    for (Tile* m : FindAreaNullTiles(p->idx, g)) {
      m->emtt = p->emtt;
      m->idx = p->idx;
      p->nullTiles.push_back(m->node());
    }
  };
  for (Tile* r : mRoles) place(r);
  for (Car* c : mCars)
    if (OnLot(c)) place(c);

  auto map = std::make_shared<_SSMIMap>(W, H);
  for (int row = 0; row < H; ++row)
    for (int col = 0; col < W; ++col) {
      size_t i = size_t(row) * size_t(W) + size_t(col);
      const Tile* t = i < mNulltiles.size() ? mNulltiles[i] : nullptr;
      if (!t) continue;
      // A tile whose idx has no piece anchored on it keeps that idx but carries oid -1.
      _SSMI s(t->idx, -1);
      if (Tile* p = PieceAnchoredAt(*this, t->idx)) s = _SSMI(p->idx, p->oid);
      map->at(row, col) = s;
    }
  _MarkRoleReach(*map);
  return map;
}

// Works on a copy, so the map passed in stays usable for other moves. A newidx of -1 takes the
// piece off the map.
Game::Emmaps Game::_GetUPNewEmmaps(const Emmaps& emmaps, int32_t oldidx, int32_t newidx, int32_t oid,
                                   int32_t width, int32_t height) {
  auto map = std::make_shared<_SSMIMap>(*emmaps);
  // Clearing comes before stamping because old and new cells may overlap: on a map 6 wide, a 1x2
  // piece going from 8 to 14 frees 8 and 14, then takes 14 and 20.
  for (_SSMI& s : map->cells)
    if (s.idx == oldidx) s = _SSMI(-1, -1);
  if (newidx != -1) {
    const int W = map->width;
    int c0 = newidx % W, r0 = newidx / W;
    for (int r = r0; r < r0 + height && r < map->height; ++r)
      for (int c = c0; c < c0 + width && c < W; ++c) map->at(r, c) = _SSMI(newidx, oid);
  }
  return map;
}

// Both outputs are only added to, so a failed scan can still leave entries in them.
bool Game::_GetOutHinders(const Emmaps& emmaps, Tile* car, float angle, Hinders& outHinders, Noareas& outNoareas) {
  if (!car || !emmaps) return false;
  const _SSMIMap& m = *emmaps;
  const int W = m.width, H = m.height;
  Vec2 g = car->GetGridSize();
  const int gx = int(g.x), gy = int(g.y);
  const int col0 = car->idx % W, row0 = car->idx / W;
  std::vector<int32_t> met;
  // 0 go on, 1 fail.
  auto visit = [&](int h, int w) -> bool {
    // Recorded before the bounds test, so cells outside the lot are noted too.
    outNoareas.insert(_NoareaKey(h, w));
    if (h < 0 || w < 0 || h >= H || w >= W) return true;
    const _SSMI& s = m.at(h, w);
    if (s.idx == -1 || s.idx == car->idx) return true;
    // A piece covering several scanned cells is judged once, by oid, and so is listed as a single
    // hinder.
    for (int32_t o : met)
      if (o == s.oid) return true;
    met.push_back(s.oid);
    Tile* t = FindTileWithOid(s.oid);
    if (!t) {
      Log::Error("no seek idx " + std::to_string(s.oid));
      return true;
    }
    if (t->IsCar()) {
      if (t->emms == EmMStatus::PARK) return false;
      outHinders.emplace_back(s.idx, t);
      return true;
    }
    if (t->IsRole() || t->IsBarrier()) return false;
    return true;
  };
  return ScanToEdge(angle, row0, col0, gx, gy, W, H, visit);
}

int Game::_SumSSSFun(const SSSOPInfos& outSSSOPInfos) {
  int n = 0;
  for (const auto& [oid, moves] : outSSSOPInfos) n += int(moves.size());
  return n;
}

}  // namespace unpark

// The hint search written step for step as the rules read: maps are copied for every planned move,
// protected cells are text keys, every chain is kept. Slow; the fast search in HintSearch.cpp must
// give exactly its answers, and the tests hold the two side by side.
#include "board/Game.h"
#include "engine/Log.h"

namespace unpark {

namespace {

using EmRType = Game::_SSSOP::EmRType;

// Judges a chain by its last move alone. The cast ties the result to the numeric order of EmRType,
// so renumbering its values changes which chains survive.
bool Valid(const Game::SSSOPChain& c) { return !c.empty() && int(c.back()->emrt) < 3; }

float ModelHeading(const Tile* t) {
  if (auto* c = dynamic_cast<const Car*>(t)) return c->modelAngle;
  return t->angle;
}

// Leaves the cells, kind and map for the caller to fill in; a free car's exit gets only its kind.
Game::SSSOPPtr NewMove(Tile* car, float angle) {
  auto m = std::make_shared<Game::_SSSOP>();
  m->car = car;
  m->angle = angle;
  m->oid = car->oid;
  return m;
}

}  // namespace

// With freePass, the first car in mCars order that can leave at once wins, and its exit is
// returned as both moves. Otherwise every candidate is planned on the same snapshot, and the pair
// holds the first and last moves of the cheapest plan, or nothing when there is none.
Game::SSSOPPair Game::FindMinStepOutCarReference(bool freePass) {
  Emmaps emmaps = GetCurPutSSMI();
  auto seekOneOutCar = [&](Car* car, float angle) -> SSSOPPtr {
    Hinders hinders;
    Noareas noareas;
    if (!_GetOutHinders(emmaps, car, angle, hinders, noareas) || !hinders.empty()) return nullptr;
    auto m = NewMove(car, angle);
    m->emrt = EmRType::OUT;
    return m;
  };
  for (Car* car : mCars) {
    if (!freePass) break;
    if (car->emms != EmMStatus::NULL_ && car->emms != EmMStatus::BALL) continue;
    auto [a0, a1] = _HintAxis(car->angle);
    if (auto m = seekOneOutCar(car, a0)) return {m, m};
    if (auto m = seekOneOutCar(car, a1)) return {m, m};
  }
  SSSOPInfos best;
  int bestCost = 999;
  for (Car* car : mCars) {
    if (car->emms != EmMStatus::NULL_ && car->emms != EmMStatus::BALL) continue;
    SSSOPInfos list;
    _SeekOutMinOpInfo(emmaps, car, list);
    int d = _SumSSSFun(list);
    // Cost 0 means no plan. The strict comparison gives ties to the earlier car, a rule the fast
    // search must reproduce although it visits the cars in another order.
    if (d > 0 && d < bestCost) {
      bestCost = d;
      best = std::move(list);
    }
  }
  if (!best.empty() && !best.front().second.empty() && !best.back().second.empty())
    return {best.front().second.front(), best.back().second.back()};
  return {};
}

void Game::_SeekOutMinOpInfo(const Emmaps& emmaps, Car* car, SSSOPInfos& outSSSOPInfos) {
  auto __FunSOMOI = [&](float angle0, float angle1) {
    SSSOPInfos l0, l1;
    ___FunSOMOI(emmaps, car, angle0, l0);
    ___FunSOMOI(emmaps, car, angle1, l1);
    int s0 = _SumSSSFun(l0), s1 = _SumSSSFun(l1);
    const SSSOPInfos* pick = nullptr;
    // A tie goes to the first heading: costs 3 and 3 keep l0, while 0 and 5 take l1, since 0 is no
    // plan.
    if (s0 > 0 && s1 > 0) pick = s1 < s0 ? &l1 : &l0;
    else if (s0 > 0) pick = &l0;
    else if (s1 > 0) pick = &l1;
    if (pick) outSSSOPInfos.insert(outSSSOPInfos.end(), pick->begin(), pick->end());
  };
  auto [a0, a1] = _HintAxis(car->modelAngle);
  __FunSOMOI(a0, a1);
}

// Clears the path along one heading a hinder at a time: takes the nearest, adds its shortest
// chain, then scans again on the map that chain leaves. Once the path is free the car's own exit
// is added, so one hinder cleared in one move gives two entries and two moves.
void Game::___FunSOMOI(const Emmaps& seekEmmaps, Car* car, float angle, SSSOPInfos& outSSSOPInfos) {
  Emmaps map = seekEmmaps;
  for (;;) {
    Hinders hinders;
    Noareas noareas;
    if (!_GetOutHinders(map, car, angle, hinders, noareas)) return;
    if (hinders.empty()) {
      auto m = NewMove(car, angle);
      m->fridx = car->idx;
      m->rtidx = -1;
      m->emrt = EmRType::OUT;
      Vec2 g = car->GetGridSize();
      m->emmaps = _GetUPNewEmmaps(map, car->idx, -1, car->oid, int32_t(g.x), int32_t(g.y));
      outSSSOPInfos.emplace_back(car->oid, SSSOPChain{m});
      return;
    }
    auto [k, h] = hinders.front();
    // A hinder that was cleared once and is in the way again ends the search; otherwise the loop
    // could shift the same piece for ever.
    for (const auto& e : outSSSOPInfos)
      if (e.first == h->oid) return;
    SSSOPChains chains;
    _OpTileInfoNoArea(map, k, h, noareas, {}, chains);
    if (chains.empty()) {
      outSSSOPInfos.clear();
      return;
    }
    const SSSOPChain* shortest = &chains.front();
    // Only a strictly shorter chain replaces the choice, so the first of equal length wins. That
    // makes the order in which chains are produced part of the answer.
    for (const SSSOPChain& c : chains)
      if (c.size() < shortest->size()) shortest = &c;
    outSSSOPInfos.emplace_back(h->oid, *shortest);
    // Each move holds the map as it stands after it, so the last one's map includes the whole
    // chain.
    map = shortest->back()->emmaps;
  }
}

// Collects the chains for both headings of the piece, first heading first. noareas holds the cells
// of the path being cleared, where a moved piece must not end up.
void Game::_OpTileInfoNoArea(const Emmaps& emmaps, int32_t sidx, Tile* seekcar, const Noareas& noareas,
                             const SSSOPChain& inSssops, SSSOPChains& outSssopss) {
  auto __FunOTINA = [&](float angle) {
    SSSOPChains res;
    _ToDelMoveHinder(emmaps, sidx, seekcar, angle, noareas, SSSOPChain(inSssops), res);
    for (SSSOPChain& c : res)
      if (Valid(c)) outSssopss.push_back(std::move(c));
  };
  auto [a0, a1] = _HintAxis(ModelHeading(seekcar));
  __FunOTINA(a0);
  __FunOTINA(a1);
}

// Tries one heading and adds a chain if the piece leaves the lot or stops clear of the protected
// cells. If its stop would still cover them, the car blocking it is cleared first and the same
// heading is tried again. Adding nothing means this way fails.
void Game::_ToDelMoveHinder(const Emmaps& emmaps, int32_t sidx, Tile* car, float angle, const Noareas& noareas,
                            const SSSOPChain& inSssops, SSSOPChains& outSssopss) {
  SSSOPChain chain = inSssops;
  auto m = NewMove(car, angle);
  Vec2 g = car->GetGridSize();
  const int w = int(g.x), h = int(g.y);
  Hinders hinders;
  int32_t newidx = -1;
  bool over = false;
  if (!_GetOutNoareaInfo(emmaps, sidx, car, angle, noareas, hinders, newidx, over)) return;
  if (hinders.empty()) {
    m->fridx = sidx;
    m->rtidx = -1;
    m->emrt = EmRType::OUT;
    m->emmaps = _GetUPNewEmmaps(emmaps, sidx, -1, car->oid, w, h);
    chain.push_back(m);
    outSssopss.push_back(std::move(chain));
    return;
  }
  auto [k2, p2] = hinders.front();
  // A piece already in the chain, even one waiting for its own turn, may not be asked to move
  // again. This breaks circles such as A waiting for B while B waits for A, and so bounds the
  // recursion.
  for (const SSSOPPtr& s : chain)
    if (s->fridx == k2 || s->oid == p2->oid) return;
  if (over) {
    if (!p2->IsCar()) return;
    m->fridx = sidx;
    m->rtidx = newidx;
    // This entry marks a piece that is still waiting, so the map stays unchanged; it is there for
    // the circle check in the deeper calls.
    m->emmaps = emmaps;
    m->emrt = EmRType::BAN_HINDER_CAR;
    SSSOPChain withM = chain;
    withM.push_back(m);
    SSSOPChains sub;
    _OpTileInfoNoArea(emmaps, k2, p2, noareas, withM, sub);
    for (const SSSOPChain& s : sub) {
      if (s.size() <= chain.size() + 1 || !Valid(s)) continue;
      SSSOPChain base = chain;
      // Leaves out the waiting entry and keeps the real moves after it. With 1 move in chain and 4
      // in s, the first 2 of s are chain and the marker, so base gets 1 + 2 = 3 moves.
      base.insert(base.end(), s.begin() + std::ptrdiff_t(chain.size() + 1), s.end());
      SSSOPChains res;
      _ToDelMoveHinder(s.back()->emmaps, sidx, car, angle, noareas, base, res);
      for (SSSOPChain& r : res)
        if (r.size() > base.size() && Valid(r)) outSssopss.push_back(std::move(r));
    }
    return;
  }
  // The hinder is directly adjacent, so the piece would not move. On a lot 6 wide, a 2 x 1 piece
  // at cell 14 heading 90 with a car in column 4 stops at column 2 of row 2, which is 14 again.
  if (newidx == sidx) return;
  if (p2->IsCar()) m->emrt = EmRType::HINDER_CAR;
  else if (p2->IsBarrier()) m->emrt = EmRType::HINDER_BARRIER;
  else return;
  m->fridx = sidx;
  m->rtidx = newidx;
  m->emmaps = _GetUPNewEmmaps(emmaps, sidx, newidx, car->oid, w, h);
  chain.push_back(m);
  outSssopss.push_back(std::move(chain));
}

// Scans from the piece to the edge. False means the move is not possible; true with no hinders
// means it drives out; otherwise outNewidx is its stop before the first hinder, and outOnecarover
// tells whether it would still cover protected cells there.
bool Game::_GetOutNoareaInfo(const Emmaps& emmaps, int32_t sidx, Tile* car, float angle, const Noareas& noareas,
                             Hinders& outHinders, int32_t& outNewidx, bool& outOnecarover) {
  const _SSMIMap& m = *emmaps;
  const int W = m.width, H = m.height;
  Vec2 g = car->GetGridSize();
  const int w = int(g.x), h = int(g.y);
  const int col0 = sidx % W, row0 = sidx / W;
  std::vector<int32_t> met;
  auto __IsOnNoareas = [&](int32_t y, int32_t x) {
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c)
        if (noareas.count(_NoareaKey(r, c))) return true;
    return false;
  };
  // 0 go on, 1 fail, 2 stop.
  auto __FunGONI = [&](int c, int r) -> int {
    if (r < 0 || c < 0 || r >= H || c >= W) return 0;
    const _SSMI& s = m.at(r, c);
    if (s.idx == -1 || s.idx == sidx) return 0;
    // Each piece counts once, by the first of its cells met; its further cells are passed over.
    for (int32_t o : met)
      if (o == s.oid) return 0;
    met.push_back(s.oid);
    Tile* t = FindTileWithOid(s.oid);
    if (!t) return 0;
    // The place the piece would stop at against this cell, as a top-left cell.
    int32_t sy = angle == 0 ? r + 1 : angle == 180 ? r - h : row0;
    int32_t sx = angle == 90 ? c - w : angle == 270 ? c + 1 : col0;
    // Once the piece stops against a hinder its place is fixed; later cells only decide whether
    // the move may be made at all.
    if (outHinders.empty()) {
      outNewidx = sx + sy * W;
      outOnecarover = __IsOnNoareas(sy, sx);
    }
    // A pedestrian fails the move even behind a car already recorded, as the scan goes on past
    // cars on protected cells.
    if (t->IsRole()) return 1;
    if (!noareas.count(_NoareaKey(r, c))) {
      outHinders.emplace_back(s.idx, t);
      return 2;
    }
    if (t->IsCar()) {
      outHinders.emplace_back(s.idx, t);
      return 0;
    }
    if (t->IsBarrier()) {
      outHinders.emplace_back(s.idx, t);
      // sx and sy here are the stop against this barrier, not against the first hinder. A barrier
      // cannot be driven out, so a stop that still covers protected cells rules the move out.
      return __IsOnNoareas(sy, sx) ? 1 : 2;
    }
    return 0;
  };
  auto step = [&](int c, int r, bool& result) -> bool {
    int v = __FunGONI(c, r);
    if (v == 0) return false;
    result = v == 2;
    return true;
  };
  bool result = true;
  if (angle == 0) {
    // The scan starts on the piece's own row; its own cells carry sidx and are skipped. Rows run
    // outwards, so the nearest hinder comes first.
    for (int r = row0; r >= 0; --r)
      for (int c = col0; c < col0 + w; ++c)
        if (step(c, r, result)) return result;
  } else if (angle == 90) {
    for (int c = col0 + w - 1; c < W; ++c)
      for (int r = row0; r < row0 + h; ++r)
        if (step(c, r, result)) return result;
  } else if (angle == 180) {
    for (int r = row0 + h - 1; r < H; ++r)
      for (int c = col0; c < col0 + w; ++c)
        if (step(c, r, result)) return result;
  } else if (angle == 270) {
    for (int c = col0; c >= 0; --c)
      for (int r = row0; r < row0 + h; ++r)
        if (step(c, r, result)) return result;
  } else {
    return false;
  }
  return true;
}

}  // namespace unpark

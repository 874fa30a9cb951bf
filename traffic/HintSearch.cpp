// The hint search as the game runs it. Same rules and the same answers as HintReference.cpp, on a
// compact board: a map is one 4-byte cell per square, moves carry no maps (a chain's map is its
// start map with the chain's moves applied, rebuilt in a per-depth buffer when needed), protected
// cells are a byte mask, and searches whose every result would be too long to matter are cut.
//
// Why the cuts keep the answer: a car's plan is kept only when its cost is below the best so far
// (ties go to the earlier car), the hinder's clearing is the first shortest chain, and every chain a
// sub-search can yield is at least as long as the chain it starts from. So a search is told the
// longest result that can still matter and skips whatever can only give longer ones; results that
// survive come out in the original order.
#include <algorithm>
#include <chrono>
#include <deque>

#include "board/Game.h"
#include "engine/Log.h"
#include "traffic/HintScan.h"

namespace unpark {

namespace {

using EmRType = Game::_SSSOP::EmRType;

struct Cell {
  int32_t idx;
  int32_t slot;  // index into the piece table; 0 stands for oid -1
};

enum class Kind : uint8_t { Missing, Car, Role, Barrier, Other };

struct Piece {
  int32_t oid = -1;
  Tile* tile = nullptr;
  Kind kind = Kind::Missing;
  bool driving = false;  // a car in PARK
  int w = 1, h = 1;      // grid size
  float axis0 = 0, axis1 = 180;
};

struct Move {
  int32_t slot;
  float angle;
  int32_t fridx, rtidx;
  EmRType emrt;
};

using Chain = std::vector<Move>;

struct BudgetHit {};

// Results of one sub-search. `limit` is the longest chain that can still matter; a sink that only
// wants the first shortest chain lowers it with every chain it takes.
struct Sink {
  int limit;
  bool bestOnly;
  std::vector<Chain> chains;
  void Push(Chain&& c) {
    if (int(c.size()) > limit) return;
    if (bestOnly) {
      limit = int(c.size()) - 1;
      chains.clear();
    }
    chains.push_back(std::move(c));
  }
};

constexpr int kPruned = -1;  // the true cost is 0 or at least the bound

class HintSearch {
 public:
  HintSearch(Game& g, const Game::_SSMIMap& snap, int64_t budget, int64_t timeBudgetUs)
      : g_(g), W(snap.width), H(snap.height), budget_(budget), timeBudgetUs_(timeBudgetUs) {
    N = W * H;
    pieces_.push_back(Piece{});  // slot 0: oid -1
    map0_.resize(size_t(N));
    for (int i = 0; i < N; ++i) {
      const Game::_SSMI& s = snap.cells[size_t(i)];
      map0_[size_t(i)] = Cell{s.idx, SlotOf(s.oid)};
    }
  }

  Game::SSSOPPair Run(bool freePass) {
    // First pass: a car that is free already.
    for (Car* car : g_.mCars) {
      if (!freePass) break;
      if (car->emms != EmMStatus::NULL_ && car->emms != EmMStatus::BALL) continue;
      auto [a0, a1] = Game::_HintAxis(car->angle);
      for (float a : {a0, a1}) {
        std::vector<std::pair<int32_t, int32_t>> hinders;
        if (Scan(map0_, car, a, hinders, scratchNoareas_) && hinders.empty()) {
          auto m = std::make_shared<Game::_SSSOP>();
          m->car = car;
          m->angle = a;
          m->oid = car->oid;
          m->emrt = EmRType::OUT;
          return {m, m};
        }
      }
    }
    // Second pass, cheapest plan. Cars that look cheap go first so the bound tightens early; the
    // order of the cars only decides ties, and the bound below keeps that rule.
    struct Cand {
      size_t order;
      Car* car;
      size_t estimate;
    };
    std::vector<Cand> cands;
    for (size_t i = 0; i < g_.mCars.size(); ++i) {
      Car* car = g_.mCars[i];
      if (car->emms != EmMStatus::NULL_ && car->emms != EmMStatus::BALL) continue;
      size_t est = SIZE_MAX;
      auto [a0, a1] = Game::_HintAxis(car->modelAngle);
      for (float a : {a0, a1}) {
        std::vector<std::pair<int32_t, int32_t>> hinders;
        if (Scan(map0_, car, a, hinders, scratchNoareas_)) est = std::min(est, hinders.size());
      }
      if (est != SIZE_MAX) cands.push_back({i, car, est});  // no path either way: no plan
    }
    std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.estimate < b.estimate; });
    int bestCost = 999;
    size_t bestOrder = SIZE_MAX;
    std::vector<std::pair<int32_t, Chain>> best;
    for (const Cand& c : cands) {
      int bound = c.order < bestOrder ? bestCost + 1 : bestCost;
      if (bestOrder == SIZE_MAX) bound = 999;
      std::vector<std::pair<int32_t, Chain>> entries;
      int d = CarCost(c.car, bound, entries);
      if (d > 0 && d < bound) {
        bestCost = d;
        bestOrder = c.order;
        best = std::move(entries);
      }
    }
    if (best.empty() || best.front().second.empty() || best.back().second.empty()) return {};
    // Maps for the two moves handed out, replayed from the start map.
    std::vector<Cell> map = map0_;
    Game::SSSOPPtr first, last;
    const Move* lastMove = &best.back().second.back();
    for (const auto& [oid, chain] : best)
      for (const Move& mv : chain) {
        Apply(map, mv);
        if (!first) first = ToSSSOP(best.front().second.front(), map);
        if (&mv == lastMove) last = ToSSSOP(mv, map);
      }
    return {first, last};
  }

 private:
  int32_t SlotOf(int32_t oid) {
    if (oid == -1) return 0;
    auto it = std::find_if(pieces_.begin(), pieces_.end(), [oid](const Piece& p) { return p.oid == oid; });
    if (it != pieces_.end()) return int32_t(it - pieces_.begin());
    Piece p;
    p.oid = oid;
    p.tile = g_.FindTileWithOid(oid);
    if (Tile* t = p.tile) {
      p.kind = t->IsCar() ? Kind::Car : t->IsRole() ? Kind::Role : t->IsBarrier() ? Kind::Barrier : Kind::Other;
      p.driving = t->IsCar() && t->emms == EmMStatus::PARK;
      Vec2 gs = t->GetGridSize();
      p.w = int(gs.x);
      p.h = int(gs.y);
      auto* car = dynamic_cast<Car*>(t);
      auto [a0, a1] = Game::_HintAxis(car ? car->modelAngle : t->angle);
      p.axis0 = a0;
      p.axis1 = a1;
    }
    pieces_.push_back(p);
    metStamp_.push_back(0);
    return int32_t(pieces_.size() - 1);
  }

  void Tick() {
    ++nodes_;
    if (budget_ > 0 && nodes_ > budget_) throw BudgetHit{};
    // The clock is read now and then; a call must never hold up a frame.
    if ((nodes_ & 255) == 0 && timeBudgetUs_ > 0 &&
        std::chrono::steady_clock::now() - start_ > std::chrono::microseconds(timeBudgetUs_))
      throw BudgetHit{};
  }

  void NoSeek(int32_t oid) {
    if (std::find(logged_.begin(), logged_.end(), oid) != logged_.end()) return;
    logged_.push_back(oid);
    Log::Error("no seek idx " + std::to_string(oid));
  }

  int32_t NewStamp() {
    if (metStamp_.size() < pieces_.size()) metStamp_.resize(pieces_.size(), 0);
    return ++stamp_;
  }

  // The path of `car` to the edge: false when it is blocked for good; hinders nearest first as
  // (cell idx, slot); `noareas` gets every visited cell.
  bool Scan(const std::vector<Cell>& map, const Tile* car, float angle, std::vector<std::pair<int32_t, int32_t>>& hinders,
            std::vector<uint8_t>& noareas) {
    Tick();
    noareas.assign(size_t(N), 0);
    Vec2 gs = car->GetGridSize();
    const int gx = int(gs.x), gy = int(gs.y);
    const int32_t cidx = car->idx;
    const int col0 = cidx % W, row0 = cidx / W;
    const int32_t stamp = NewStamp();
    auto visit = [&](int h, int w) -> bool {
      if (h < 0 || w < 0 || h >= H || w >= W) return true;
      const int i = w + h * W;
      noareas[size_t(i)] = 1;
      const Cell& s = map[size_t(i)];
      if (s.idx == -1 || s.idx == cidx) return true;
      if (metStamp_[size_t(s.slot)] == stamp) return true;
      metStamp_[size_t(s.slot)] = stamp;
      const Piece& p = pieces_[size_t(s.slot)];
      switch (p.kind) {
        case Kind::Missing: NoSeek(p.oid); return true;
        case Kind::Car:
          if (p.driving) return false;
          hinders.emplace_back(s.idx, s.slot);
          return true;
        case Kind::Role:
        case Kind::Barrier: return false;
        case Kind::Other: return true;
      }
      return true;
    };
    return ScanToEdge(angle, row0, col0, gx, gy, W, H, visit);
  }

  bool OnNoareas(const std::vector<uint8_t>& na, int y, int x, int w, int h) const {
    for (int r = std::max(y, 0); r < y + h && r < H; ++r)
      for (int c = std::max(x, 0); c < x + w && c < W; ++c)
        if (na[size_t(c + r * W)]) return true;
    return false;
  }

  // Where the piece at `sidx` would stop moving along `angle`. False: it cannot move that way.
  // `firstHinder` is the (cell idx, slot) of the first piece it meets, slot -1 when none.
  bool StopPlace(const std::vector<Cell>& map, int32_t sidx, const Piece& pc, float angle, const std::vector<uint8_t>& na,
                 std::pair<int32_t, int32_t>& firstHinder, int32_t& newidx, bool& over) {
    const int w = pc.w, h = pc.h;
    const int col0 = sidx % W, row0 = sidx / W;
    const int32_t stamp = NewStamp();
    firstHinder = {-1, -1};
    // 0 go on, 1 fail, 2 stop.
    auto cell = [&](int c, int r) -> int {
      if (r < 0 || c < 0 || r >= H || c >= W) return 0;
      const int i = c + r * W;
      const Cell& s = map[size_t(i)];
      if (s.idx == -1 || s.idx == sidx) return 0;
      if (metStamp_[size_t(s.slot)] == stamp) return 0;
      metStamp_[size_t(s.slot)] = stamp;
      const Piece& p = pieces_[size_t(s.slot)];
      if (p.kind == Kind::Missing) return 0;
      const int sy = angle == 0 ? r + 1 : angle == 180 ? r - h : row0;
      const int sx = angle == 90 ? c - w : angle == 270 ? c + 1 : col0;
      const bool none = firstHinder.second < 0;
      if (none) {
        newidx = sx + sy * W;
        over = OnNoareas(na, sy, sx, w, h);
      }
      if (p.kind == Kind::Role) return 1;
      if (!na[size_t(i)]) {
        if (none) firstHinder = {s.idx, s.slot};
        return 2;
      }
      if (p.kind == Kind::Car) {
        if (none) firstHinder = {s.idx, s.slot};
        return 0;
      }
      if (p.kind == Kind::Barrier) {
        if (none) firstHinder = {s.idx, s.slot};
        return OnNoareas(na, sy, sx, w, h) ? 1 : 2;
      }
      return 0;
    };
    auto step = [&](int c, int r, bool& result) {
      int v = cell(c, r);
      if (v == 0) return false;
      result = v == 2;
      return true;
    };
    bool result = true;
    if (angle == 0) {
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

  void Apply(std::vector<Cell>& map, const Move& mv) const {
    if (mv.emrt == EmRType::BAN_HINDER_CAR) return;
    for (Cell& c : map)
      if (c.idx == mv.fridx) c = Cell{-1, 0};
    if (mv.rtidx == -1) return;
    const Piece& p = pieces_[size_t(mv.slot)];
    const int c0 = mv.rtidx % W, r0 = mv.rtidx / W;
    for (int r = r0; r < r0 + p.h && r < H; ++r)
      for (int c = c0; c < c0 + p.w && c < W; ++c) map[size_t(c + r * W)] = Cell{mv.rtidx, mv.slot};
  }

  std::vector<Cell>& Buffer(size_t depth) {
    while (buffers_.size() <= depth) buffers_.emplace_back(size_t(N));
    return buffers_[depth];
  }

  void OpTile(const std::vector<Cell>& map, int32_t sidx, int32_t slot, const std::vector<uint8_t>& na, const Chain& chain,
              Sink& out, size_t depth) {
    const Piece& p = pieces_[size_t(slot)];
    ToDel(map, sidx, slot, p.axis0, na, chain, out, depth);
    ToDel(map, sidx, slot, p.axis1, na, chain, out, depth);
  }

  void ToDel(const std::vector<Cell>& map, int32_t sidx, int32_t slot, float angle, const std::vector<uint8_t>& na,
             const Chain& chain, Sink& out, size_t depth) {
    if (int(chain.size()) + 1 > out.limit) return;
    Tick();
    const Piece& pc = pieces_[size_t(slot)];
    std::pair<int32_t, int32_t> hinder;
    int32_t newidx = -1;
    bool over = false;
    if (!StopPlace(map, sidx, pc, angle, na, hinder, newidx, over)) return;
    if (hinder.second < 0) {
      Chain c = chain;
      c.push_back(Move{slot, angle, sidx, -1, EmRType::OUT});
      out.Push(std::move(c));
      return;
    }
    const auto [k2, p2] = hinder;
    for (const Move& mv : chain)
      if (mv.fridx == k2 || mv.slot == p2) return;
    const Piece& hp = pieces_[size_t(p2)];
    if (over) {
      if (hp.kind != Kind::Car) return;
      // Clearing p2 takes at least one move, and then this piece still has to move.
      if (int(chain.size()) + 2 > out.limit) return;
      Chain withM = chain;
      withM.push_back(Move{slot, angle, sidx, newidx, EmRType::BAN_HINDER_CAR});
      Sink sub{out.limit, false, {}};
      OpTile(map, k2, p2, na, withM, sub, depth + 1);
      const size_t skip = chain.size() + 1;
      for (const Chain& s : sub.chains) {
        if (s.size() <= skip) continue;
        if (int(s.size()) > out.limit) continue;  // every retry from s is at least this long
        Chain base = chain;
        base.insert(base.end(), s.begin() + std::ptrdiff_t(skip), s.end());
        std::vector<Cell>& after = Buffer(depth);
        after = map;
        for (size_t i = skip; i < s.size(); ++i) Apply(after, s[i]);
        ToDel(after, sidx, slot, angle, na, base, out, depth + 1);
      }
      return;
    }
    if (newidx == sidx) return;
    EmRType emrt;
    if (hp.kind == Kind::Car) emrt = EmRType::HINDER_CAR;
    else if (hp.kind == Kind::Barrier) emrt = EmRType::HINDER_BARRIER;
    else return;
    Chain c = chain;
    c.push_back(Move{slot, angle, sidx, newidx, emrt});
    out.Push(std::move(c));
  }

  // Cost of getting `car` out along `angle`, exact when below `bound`, else kPruned.
  int DirCost(Car* car, float angle, int bound, std::vector<std::pair<int32_t, Chain>>& entries) {
    std::vector<Cell> map = map0_;
    std::vector<uint8_t> na;
    int S = 0;
    for (;;) {
      std::vector<std::pair<int32_t, int32_t>> hinders;
      if (!Scan(map, car, angle, hinders, na)) return S;
      if (hinders.empty()) {
        if (S + 1 >= bound) return kPruned;
        entries.emplace_back(car->oid, Chain{Move{SlotOf(car->oid), angle, car->idx, -1, EmRType::OUT}});
        return S + 1;
      }
      const auto [k, h] = hinders.front();
      const int32_t hoid = pieces_[size_t(h)].oid;
      for (const auto& e : entries)
        if (e.first == hoid) return S;
      const int limit = bound - 1 - S;
      if (limit < 1) return kPruned;
      Sink fin{limit, true, {}};
      OpTile(map, k, h, na, {}, fin, 0);
      if (fin.chains.empty()) return kPruned;
      Chain& best = fin.chains.front();
      S += int(best.size());
      for (const Move& mv : best) Apply(map, mv);
      entries.emplace_back(hoid, std::move(best));
    }
  }

  int CarCost(Car* car, int bound, std::vector<std::pair<int32_t, Chain>>& out) {
    auto [a0, a1] = Game::_HintAxis(car->modelAngle);
    std::vector<std::pair<int32_t, Chain>> l0, l1;
    int s0 = DirCost(car, a0, bound, l0);
    int b1 = s0 > 0 ? std::min(bound, s0) : bound;
    int s1 = DirCost(car, a1, b1, l1);
    // kPruned stands for "0 or too dear": it never wins against a known positive cost, and when
    // neither cost is a known positive one the car is beyond the bound or has no plan.
    if (s0 > 0 && (s1 <= 0 || s0 <= s1)) {
      out = std::move(l0);
      return s0;
    }
    if (s1 > 0) {
      out = std::move(l1);
      return s1;
    }
    return 0;
  }

  Game::SSSOPPtr ToSSSOP(const Move& mv, const std::vector<Cell>& map) const {
    auto m = std::make_shared<Game::_SSSOP>();
    const Piece& p = pieces_[size_t(mv.slot)];
    m->car = p.tile;
    m->angle = mv.angle;
    m->fridx = mv.fridx;
    m->rtidx = mv.rtidx;
    m->oid = p.oid;
    m->emrt = mv.emrt;
    auto em = std::make_shared<Game::_SSMIMap>(W, H);
    for (int i = 0; i < N; ++i) em->cells[size_t(i)] = Game::_SSMI(map[size_t(i)].idx, pieces_[size_t(map[size_t(i)].slot)].oid);
    m->emmaps = em;
    return m;
  }

  Game& g_;
  int W, H, N = 0;
  int64_t budget_;
  int64_t timeBudgetUs_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int64_t nodes_ = 0;
  std::vector<Piece> pieces_;
  std::vector<Cell> map0_;
  std::vector<int32_t> metStamp_{0};
  int32_t stamp_ = 0;
  std::vector<int32_t> logged_;
  std::vector<uint8_t> scratchNoareas_;
  std::deque<std::vector<Cell>> buffers_;  // a deque: growing it keeps the buffers in use where they are
};

}  // namespace

void Game::ApplyHintMove(const _SSSOP& m) {
  Tile* t = m.car.get();
  if (!t) return;
  if (m.emrt == _SSSOP::EmRType::OUT || m.rtidx < 0) {
    RemoveTile(t);
    return;
  }
  t->idx = m.rtidx;
  t->SetPosition(GetTilePosWithTile(t));
}

Game::SSSOPPair Game::FindMinStepOutCar(bool freePass) {
  bHintIncomplete = false;
  Emmaps snap = GetCurPutSSMI();
  HintSearch search(*this, *snap, s_hintNodeBudget(), s_hintTimeBudgetUs());
  try {
    return search.Run(freePass);
  } catch (const BudgetHit&) {
    bHintIncomplete = true;
    return {};
  }
}

}  // namespace unpark

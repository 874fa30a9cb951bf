#include "tools/solver/Solver.h"

#include <algorithm>
#include <chrono>

namespace unpark::solver {
namespace {

uint64_t Mix(const StateKey& k) {
  uint64_t x = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 32);
}

// Every stored state, by number, and an open-addressing hash table from key to number. A slot is
// eight bytes: the number plus one (0 = empty) and 32 more bits of the hash, so a probe reads one
// word and looks at the stored key only when those bits agree.
class StateTable {
 public:
  // Empties the table for a new search, sized up front for the searches the shipped levels need
  // (at most half full). The memory stays from one search to the next on the same thread: the
  // proving player runs thousands of small searches, and fresh pages cost more than the search.
  void Reset(uint64_t expected) {
    size_t want = size_t{1} << 16;
    const uint64_t cap = std::min<uint64_t>(expected, kKeepSlots / 2) * 2;
    while (want < cap) want <<= 1;
    if (slots_.size() > kKeepSlots || keys.capacity() > kKeepSlots / 2) Release();
    if (slots_.size() < want) {
      std::vector<uint64_t>(want, 0).swap(slots_);
    } else if (keys.size() * 16 < slots_.size()) {
      // A small search before: clear just the slots it filled, each key's run of filled slots
      // from its home slot on.
      const size_t mask = slots_.size() - 1;
      for (const StateKey& k : keys)
        for (size_t i = Hash(k) & mask; slots_[i] != 0; i = (i + 1) & mask) slots_[i] = 0;
    } else {
      std::fill(slots_.begin(), slots_.end(), 0);
    }
    keys.clear();
    parents.clear();
    moves.clear();
    depth.clear();
    keys.reserve(want / 2);
    parents.reserve(want / 2);
    moves.reserve(want / 2);
    depth.reserve(want / 2);
  }
  // Gives a huge table's memory back after its search.
  void Trim() {
    if (slots_.size() > kKeepSlots || keys.capacity() > kKeepSlots / 2) Release();
  }

  static uint64_t Hash(const StateKey& key) { return Mix(key); }
  // Brings the key's first slot into the cache ahead of Insert.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

  // The state's number, and whether it was new.
  std::pair<uint32_t, bool> Insert(const StateKey& key, uint64_t hash, uint32_t parent, uint16_t move, uint8_t g) {
    if ((keys.size() + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = hash >> 32;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      uint64_t& s = slots_[i];
      if (s == 0) {
        uint32_t id = static_cast<uint32_t>(keys.size());
        s = (tag << 32) | (uint64_t{id} + 1);
        keys.push_back(key);
        parents.push_back(parent);
        moves.push_back(move);
        depth.push_back(g);
        return {id, true};
      }
      if ((s >> 32) == tag) {
        uint32_t id = static_cast<uint32_t>(s) - 1;
        if (keys[id] == key) return {id, false};
      }
    }
  }
  std::pair<uint32_t, bool> Insert(const StateKey& key, uint32_t parent, uint16_t move, uint8_t g) {
    return Insert(key, Hash(key), parent, move, g);
  }

  std::vector<StateKey> keys;
  std::vector<uint32_t> parents;
  std::vector<uint16_t> moves;  // car * 2 + dir of the flick that reached it
  std::vector<uint8_t> depth;

 private:
  void Grow() {
    // Four times at a go while the table is small: a big search passes the kept size early, and
    // every rehash on the way costs a pass over all the keys.
    std::vector<uint64_t> bigger(slots_.size() * (slots_.size() < (size_t{1} << 21) ? 4 : 2), 0);
    const size_t mask = bigger.size() - 1;
    for (uint64_t s : slots_) {
      if (s == 0) continue;
      size_t i = Hash(keys[static_cast<uint32_t>(s) - 1]) & mask;
      while (bigger[i] != 0) i = (i + 1) & mask;
      bigger[i] = s;
    }
    slots_.swap(bigger);
  }
  // What a thread keeps between searches (about 2.5 MB with the state arrays); a bigger table is
  // given back when its search ends.
  static constexpr size_t kKeepSlots = size_t{1} << 17;
  void Release() {
    std::vector<uint64_t>().swap(slots_);
    std::vector<StateKey>().swap(keys);
    std::vector<uint32_t>().swap(parents);
    std::vector<uint16_t>().swap(moves);
    std::vector<uint8_t>().swap(depth);
  }
  std::vector<uint64_t> slots_;
};

// Each car takes at least one bit of the 128-bit key.
constexpr int kMaxCars = 128;

bool Hopeless(const Puzzle& p) {
  std::vector<int> stuck = p.StuckCars();
  if (stuck.empty()) return false;
  if (p.rescueCars.empty()) return true;
  for (int r : p.rescueCars) {
    bool rStuck = false;
    for (int s : stuck) rStuck |= s == r;
    if (!rStuck) return false;
  }
  return true;
}

}  // namespace

const char* DirName(const PuzzleCar& car, int dir) {
  if (car.vertical) return dir == kLow ? "up" : "down";
  return dir == kLow ? "left" : "right";
}

SolveResult Solve(const Puzzle& puzzle, const SolveOptions& options) {
  auto t0 = std::chrono::steady_clock::now();
  SolveResult res;
  auto finish = [&]() {
    res.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return res;
  };
  Board board(puzzle);
  thread_local StateTable table;
  table.Reset(options.maxStates);
  struct TrimAtEnd {
    StateTable& t;
    ~TrimAtEnd() { t.Trim(); }
  } trim{table};
  constexpr uint32_t kNone = 0xFFFFFFFFu;
  table.Insert(board.Key(), kNone, 0, 0);
  res.states = 1;
  auto planTo = [&](uint32_t id) {
    std::vector<Flick> plan;
    for (; table.parents[id] != kNone; id = table.parents[id])
      plan.push_back({table.moves[id] >> 1, table.moves[id] & 1});
    res.plan.assign(plan.rbegin(), plan.rend());
    res.moves = static_cast<int>(res.plan.size());
    res.solvable = true;
  };
  if (board.Won()) {
    planTo(0);
    return finish();
  }
  if (Hopeless(puzzle)) return finish();

  // A state's flicks, made ready before any is stored. Set up once: clearing 8 KB for every state
  // expanded cost more than the expansion.
  struct Child {
    StateKey key;
    uint64_t hash;
    uint16_t move;
    uint8_t bound;
  };
  Child children[2 * kMaxCars];
  // Open states by f = g + bound; within one f the deepest comes first (LIFO).
  std::vector<std::vector<uint32_t>> open(256);
  open[static_cast<size_t>(board.Bound())].push_back(0);
  const int nCars = static_cast<int>(puzzle.cars.size());
  for (size_t f = static_cast<size_t>(board.Bound()); f < open.size(); ++f) {
    while (!open[f].empty()) {
      uint32_t id = open[f].back();
      open[f].pop_back();
      StateKey key = table.keys[id];
      board.Load(key);
      int g = table.depth[id];
      if (static_cast<size_t>(g + board.Bound()) != f) continue;  // reached again more cheaply
      if (board.Won()) {
        planTo(id);
        return finish();
      }
      if (g >= 254) continue;
      // Every flick's key and hash first, their slots fetched while the rest are worked out;
      // then stored in the same order as ever.
      int nChildren = 0;
      for (int car = 0; car < nCars; ++car) {
        if (board.Pos(car) < 0) continue;
        for (int dir = kLow; dir <= kHigh; ++dir) {
          FlickResult r = board.Try(car, dir);
          if (r.kind == FlickKind::Illegal) continue;
          // A flick that moves nothing, knocks off nothing and turns no posts changes nothing.
          if (r.kind == FlickKind::Stop && r.to == board.Pos(car) && !r.boxesHit && !puzzle.phased) continue;
          Child& c = children[nChildren++];
          c.key = board.KeyAfter(car, r);
          c.hash = StateTable::Hash(c.key);
          c.move = static_cast<uint16_t>(car * 2 + dir);
          c.bound = static_cast<uint8_t>(board.BoundAfter(car, r));
          table.Prefetch(c.hash);
        }
      }
      for (int k = 0; k < nChildren; ++k) {
        const Child& c = children[k];
        auto [next, fresh] = table.Insert(c.key, c.hash, id, c.move, static_cast<uint8_t>(g + 1));
        const int nf = g + 1 + c.bound;
        const bool won = c.bound == 0;
        if (!fresh) {
          if (table.depth[next] <= g + 1) continue;
          table.depth[next] = static_cast<uint8_t>(g + 1);
          table.parents[next] = id;
          table.moves[next] = c.move;
        }
        res.states = table.keys.size();
        if (won && static_cast<size_t>(nf) == f) {  // nothing cheaper is left open
          planTo(next);
          return finish();
        }
        open[static_cast<size_t>(nf)].push_back(next);
        if (res.states >= options.maxStates) {
          res.capped = true;
          return finish();
        }
      }
    }
  }
  return finish();
}

}  // namespace unpark::solver

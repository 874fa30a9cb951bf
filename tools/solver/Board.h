#pragma once
// One position of a Puzzle, changed in place: flicks are tried without side effects, applied,
// and reverted, and the packed state key is kept up to date as they are.
#include <cstdint>
#include <vector>

#include "tools/solver/Puzzle.h"

namespace unpark::solver {

struct StateKey {
  uint64_t lo = 0, hi = 0;
  friend bool operator==(const StateKey&, const StateKey&) = default;
};

enum class FlickKind : uint8_t { Illegal, Stop, Leave };

// What one flick would do. `to` is the car's new position (Stop), `boxesHit` the boxes it knocks
// off (bit per box).
struct FlickResult {
  FlickKind kind = FlickKind::Illegal;
  int to = 0;
  uint64_t boxesHit = 0;
};

// Direction along the car's axis: towards row / column 0, or away from it.
enum FlickDir : int { kLow = 0, kHigh = 1 };

class Board {
 public:
  explicit Board(const Puzzle& puzzle);

  void Reset();  // the map's start position
  void Load(const StateKey& key);
  const StateKey& Key() const { return key_; }

  FlickResult Try(int car, int dir) const;
  struct Undo {
    int car, from;
    uint64_t boxes;
    int phase;
  };
  Undo Apply(int car, const FlickResult& r);
  // The key, bound and win the flick would give, without applying it.
  StateKey KeyAfter(int car, const FlickResult& r) const;
  int BoundAfter(int car, const FlickResult& r) const;
  bool WonAfter(int car, const FlickResult& r) const { return BoundAfter(car, r) == 0; }
  void Revert(const Undo& u);

  // Position of a car along its axis; -1 once it has left.
  int Pos(int car) const { return pos_[static_cast<size_t>(car)]; }
  int Phase() const { return phase_; }
  uint64_t Boxes() const { return boxes_; }
  int CarsOnLot() const { return onLot_; }
  bool Won() const;
  // Flicks still needed at least: one per car that must still leave.
  int Bound() const;

 private:
  static void SetField(StateKey& k, int shift, int bits, uint64_t value);
  void SetField(int shift, int bits, uint64_t value) { SetField(key_, shift, bits, value); }
  bool IsRescueCar(int car) const;
  uint64_t Field(const StateKey& k, int shift, int bits) const;
  void Place(int car, int to);  // to = -1: the car leaves

  const Puzzle* p_;
  std::vector<int> pos_;
  uint64_t boxes_ = 0;
  CellMask occ_;       // cars on the lot and standing boxes
  CellMask boxMask_;   // standing boxes
  int phase_ = 0;      // flicks made, modulo 3
  int onLot_ = 0;
  int rescued_ = 0;    // big cars of a rescue level that have left
  StateKey key_;
};

}  // namespace unpark::solver

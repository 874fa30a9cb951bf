/*
 * Holds one puzzle position in two forms, unpacked for fast move tests and packed as a key, and
 * keeps them in step. Place is the common path for putting cars on, moving them and taking them
 * off, and it updates occupancy, counters and key together. Try only reads; its result goes to
 * Apply, whose Undo restores the position through Revert. Load rebuilds the unpacked form from a
 * key. The puzzle is held by pointer and must outlive the board.
 */
#include "tools/solver/Board.h"

namespace unpark::solver {

Board::Board(const Puzzle& puzzle) : p_(&puzzle) { Reset(); }

// A field must fit inside one word. Shift 70 with 3 bits goes to `hi` at bit 6, under mask 0x1C0.
void Board::SetField(StateKey& k, int shift, int bits, uint64_t value) {
  uint64_t& w = shift < 64 ? k.lo : k.hi;
  int s = shift & 63;
  uint64_t mask = (bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << bits) - 1)) << s;
  w = (w & ~mask) | ((value << s) & mask);
}

uint64_t Board::Field(const StateKey& k, int shift, int bits) const {
  uint64_t w = shift < 64 ? k.lo : k.hi;
  uint64_t v = w >> (shift & 63);
  // Shifting a 64-bit value by 64 is undefined, so full-width fields are returned without a mask.
  return bits >= 64 ? v : v & ((uint64_t{1} << bits) - 1);
}

void Board::Place(int car, int to) {
  const PuzzleCar& c = p_->cars[static_cast<size_t>(car)];
  int& at = pos_[static_cast<size_t>(car)];
  // The old cells are cleared before the new ones are set, because both bodies may share cells
  // after a short move.
  if (at >= 0) occ_.Clear(c.body[static_cast<size_t>(at)]);
  if (at >= 0 && to < 0) {
    --onLot_;
    for (int r : p_->rescueCars) rescued_ += r == car;
  } else if (at < 0 && to >= 0) {
    ++onLot_;
    for (int r : p_->rescueCars) rescued_ -= r == car;
  }
  at = to;
  if (to >= 0) occ_ |= c.body[static_cast<size_t>(to)];
  // A car that has left is stored as `range`, one past its last position. With range 5 the field
  // holds 0 to 4 on the lot and 5 when gone, so its bits must have room for that extra value.
  SetField(c.shift, c.bits, static_cast<uint64_t>(to >= 0 ? to : c.range));
}

void Board::Reset() {
  pos_.assign(p_->cars.size(), -1);
  occ_ = {};
  boxMask_ = {};
  key_ = {};
  onLot_ = 0;
  // Starts at the full count because every Place below brings a car onto the lot and takes one off
  // for each rescue car. Two rescue cars go 2, 1, 0.
  rescued_ = static_cast<int>(p_->rescueCars.size());
  for (size_t i = 0; i < p_->cars.size(); ++i) Place(static_cast<int>(i), p_->cars[i].start);
  boxes_ = 0;
  for (size_t b = 0; b < p_->boxCell.size(); ++b) {
    boxes_ |= uint64_t{1} << b;
    boxMask_.Set(p_->boxCell[b]);
  }
  occ_ |= boxMask_;
  if (!p_->boxCell.empty()) SetField(p_->boxShift, static_cast<int>(p_->boxCell.size()), boxes_);
  phase_ = 0;
  if (p_->phased) SetField(p_->phaseShift, 2, 0);
}

// Overwrites the whole position without using Place. It relies on pos_ already having its size
// from Reset, and on a key packed for the same puzzle.
void Board::Load(const StateKey& key) {
  occ_ = {};
  onLot_ = 0;
  for (size_t i = 0; i < p_->cars.size(); ++i) {
    const PuzzleCar& c = p_->cars[i];
    int v = static_cast<int>(Field(key, c.shift, c.bits));
    pos_[i] = v == c.range ? -1 : v;
    if (v != c.range) {
      occ_ |= c.body[static_cast<size_t>(v)];
      ++onLot_;
    }
  }
  rescued_ = 0;
  for (int r : p_->rescueCars) rescued_ += pos_[static_cast<size_t>(r)] < 0;
  uint64_t boxes = p_->boxCell.empty() ? 0 : Field(key, p_->boxShift, static_cast<int>(p_->boxCell.size()));
  // The box mask is rebuilt only when the set of boxes changed, which spares work when loading
  // many keys with the same boxes.
  if (boxes != boxes_) {
    boxMask_ = {};
    for (size_t b = 0; b < p_->boxCell.size(); ++b)
      if ((boxes >> b) & 1) boxMask_.Set(p_->boxCell[b]);
    boxes_ = boxes;
  }
  occ_ |= boxMask_;
  phase_ = p_->phased ? static_cast<int>(Field(key, p_->phaseShift, 2)) : 0;
  key_ = key;
}

FlickResult Board::Try(int car, int dir) const {
  const PuzzleCar& c = p_->cars[static_cast<size_t>(car)];
  const int p = pos_[static_cast<size_t>(car)];
  FlickResult r;
  if (p < 0) return r;
  CellMask block = occ_ | p_->walls;
  // Posts are judged by the phase this flick brings about, hence the + 1.
  if (p_->phased && PostsRaised(phase_ + 1)) block |= p_->posts;
  const CellMask& ray = dir == kLow ? c.rayLow[static_cast<size_t>(p)] : c.rayHigh[static_cast<size_t>(p)];
  if (!ray.Intersects(block) && !ray.Intersects(p_->hazards)) {
    r.kind = FlickKind::Leave;
    return r;
  }
  // The ray holds a blocker or a hazard, so the walk ends inside the lot.
  const int step = dir == kLow ? -1 : 1;
  // occ_ still contains the car itself, so the walk starts at the first layer beyond its end.
  int q = dir == kLow ? p - 1 : p + c.len;
  for (;; q += step) {
    const CellMask& l = c.layer[static_cast<size_t>(q)];
    // The blocker is tested before the hazard, so a layer holding both stops the car instead of
    // making the flick illegal.
    if (l.Intersects(block)) break;
    if (l.Intersects(p_->hazards)) return r;
  }
  // Example: a car of length 2 at position 1 flicked high starts at layer 3; a blocker in layer 5
  // gives to = 3, covering layers 3 and 4.
  int to = dir == kLow ? q + 1 : q - c.len;
  // A car that does not move is exempt from the no-stop cells, and its flick is still a Stop that
  // can knock boxes directly in front of it.
  if (to != p && c.body[static_cast<size_t>(to)].Intersects(p_->noStop)) return r;
  CellMask hit = c.layer[static_cast<size_t>(q)] & boxMask_;
  hit.ForEach([&](int cell) { r.boxesHit |= uint64_t{1} << p_->boxAt[static_cast<size_t>(cell)]; });
  r.kind = FlickKind::Stop;
  r.to = to;
  return r;
}

// `r` must be a legal result of Try for this car in the current position; the kind is not checked
// here. The Undo is filled before anything changes.
Board::Undo Board::Apply(int car, const FlickResult& r) {
  Undo u{car, pos_[static_cast<size_t>(car)], boxes_, phase_};
  Place(car, r.kind == FlickKind::Leave ? -1 : r.to);
  if (r.boxesHit) {
    for (uint64_t b = r.boxesHit; b; b &= b - 1) {
      int cell = p_->boxCell[static_cast<size_t>(__builtin_ctzll(b))];
      CellMask one;
      one.Set(cell);
      boxMask_.Clear(one);
      occ_.Clear(one);
    }
    boxes_ &= ~r.boxesHit;
    SetField(p_->boxShift, static_cast<int>(p_->boxCell.size()), boxes_);
  }
  if (p_->phased) {
    phase_ = (phase_ + 1) % 3;
    SetField(p_->phaseShift, 2, static_cast<uint64_t>(phase_));
  }
  return u;
}

// Undoes the latest Apply that is still in force, so nested flicks have to be reverted in reverse
// order.
void Board::Revert(const Undo& u) {
  Place(u.car, u.from);
  if (u.boxes != boxes_) {
    for (uint64_t b = u.boxes & ~boxes_; b; b &= b - 1) {
      int cell = p_->boxCell[static_cast<size_t>(__builtin_ctzll(b))];
      boxMask_.Set(cell);
      occ_.Set(cell);
    }
    boxes_ = u.boxes;
    SetField(p_->boxShift, static_cast<int>(p_->boxCell.size()), boxes_);
  }
  if (p_->phased) {
    phase_ = u.phase;
    SetField(p_->phaseShift, 2, static_cast<uint64_t>(phase_));
  }
}

bool Board::IsRescueCar(int car) const {
  for (int r : p_->rescueCars)
    if (r == car) return true;
  return false;
}

// Has to encode the same changes as Apply, or the predicted key would differ from the board's key
// once the flick is made.
StateKey Board::KeyAfter(int car, const FlickResult& r) const {
  StateKey k = key_;
  const PuzzleCar& c = p_->cars[static_cast<size_t>(car)];
  SetField(k, c.shift, c.bits, static_cast<uint64_t>(r.kind == FlickKind::Leave ? c.range : r.to));
  if (r.boxesHit) SetField(k, p_->boxShift, static_cast<int>(p_->boxCell.size()), boxes_ & ~r.boxesHit);
  if (p_->phased) SetField(k, p_->phaseShift, 2, static_cast<uint64_t>((phase_ + 1) % 3));
  return k;
}

// With three cars left and no rescue cars, a leaving flick gives 2 and a stopping one 3. With
// rescue cars, one of them leaving is enough for 0.
int Board::BoundAfter(int car, const FlickResult& r) const {
  const bool leaves = r.kind == FlickKind::Leave;
  if (p_->rescueCars.empty()) return onLot_ - (leaves ? 1 : 0);
  return rescued_ > 0 || (leaves && IsRescueCar(car)) ? 0 : 1;
}

bool Board::Won() const { return p_->rescueCars.empty() ? onLot_ == 0 : rescued_ > 0; }

// A flick removes at most one car, so the number of cars on the lot never overstates the flicks
// still needed.
int Board::Bound() const {
  if (p_->rescueCars.empty()) return onLot_;
  return rescued_ > 0 ? 0 : 1;
}

}  // namespace unpark::solver

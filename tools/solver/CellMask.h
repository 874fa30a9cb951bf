#pragma once
// A set of lot cells as a fixed 256-bit mask: big enough for any lot the game ships (16 x 16),
// small enough that an overlap test is four word ANDs with no branches or allocation.
#include <array>
#include <cstdint>

namespace unpark::solver {

constexpr int kMaxCells = 256;

struct CellMask {
  std::array<uint64_t, 4> w{};

  void Set(int cell) { w[static_cast<size_t>(cell) >> 6] |= uint64_t{1} << (cell & 63); }
  bool Test(int cell) const { return (w[static_cast<size_t>(cell) >> 6] >> (cell & 63)) & 1; }
  bool Any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
  bool Intersects(const CellMask& o) const {
    return ((w[0] & o.w[0]) | (w[1] & o.w[1]) | (w[2] & o.w[2]) | (w[3] & o.w[3])) != 0;
  }
  CellMask& operator|=(const CellMask& o) {
    for (size_t i = 0; i < 4; ++i) w[i] |= o.w[i];
    return *this;
  }
  CellMask& operator&=(const CellMask& o) {
    for (size_t i = 0; i < 4; ++i) w[i] &= o.w[i];
    return *this;
  }
  // Removes the cells of o.
  CellMask& Clear(const CellMask& o) {
    for (size_t i = 0; i < 4; ++i) w[i] &= ~o.w[i];
    return *this;
  }
  friend CellMask operator|(CellMask a, const CellMask& b) { return a |= b; }
  friend CellMask operator&(CellMask a, const CellMask& b) { return a &= b; }
  friend bool operator==(const CellMask&, const CellMask&) = default;

  // Calls f(cell) for every cell in the set, lowest first.
  template <typename F>
  void ForEach(F&& f) const {
    for (int i = 0; i < 4; ++i)
      for (uint64_t b = w[static_cast<size_t>(i)]; b; b &= b - 1) f(i * 64 + __builtin_ctzll(b));
  }
};

}  // namespace unpark::solver

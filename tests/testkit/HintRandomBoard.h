#pragma once
// Seeded random crowded lots for checking and timing the hint: cars of the three ordinary sizes in
// random headings, with barriers, pedestrians, boxes, water jets, posts and cell-only pieces mixed
// in. Deterministic for a seed on every platform (no library distributions).
#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace unpark::hintboard {

struct Record {
  int t, i, a;  // type, anchor cell, map angle (counter-clockwise)
  // The route as map text; a pedestrian stands still on a route of its own cell.
  std::string Route() const { return t == 15 ? "{\"0\": " + std::to_string(i) + "}" : "{}"; }
};

struct Board {
  int width = 0, height = 0;
  std::vector<Record> records;
};

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  int Below(int n) { return int(Next() % uint64_t(n)); }

 private:
  uint64_t s_;
};

// `tries` placements are attempted; the more, the more crowded. `extras` mixes in the other piece
// kinds; `fencePercent` of the border cells get a barrier first, so fewer cars are free.
inline Board RandomBoard(uint64_t seed, int width, int height, int tries, bool extras = true, int fencePercent = 0) {
  Rng rng(seed);
  Board b{width, height, {}};
  std::vector<bool> used(size_t(width * height), false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      if (!border || rng.Below(100) >= fencePercent) continue;
      used[size_t(x + y * width)] = true;
      b.records.push_back({6, x + y * width, 0});
    }
  struct Kind {
    int t, w, h, weight;
  };
  static const Kind kinds[] = {{1, 2, 2, 30}, {2, 2, 3, 30}, {3, 2, 4, 14}, {6, 1, 1, 3},  {10, 2, 2, 1},
                               {15, 1, 1, 2}, {13, 1, 1, 3}, {19, 2, 2, 2}, {22, 2, 1, 2}, {18, 1, 1, 2}};
  int total = 0;
  for (const Kind& k : kinds)
    if (extras || k.t <= 3 || k.t == 6) total += k.weight;
  // Random spots first, then every cell in turn, so the lot ends up packed.
  for (int n = 0; n < tries + 4 * width * height; ++n) {
    const bool sweep = n >= tries;
    int pick = rng.Below(total);
    const Kind* kind = nullptr;
    for (const Kind& k : kinds) {
      if (!extras && !(k.t <= 3 || k.t == 6)) continue;
      if (pick < k.weight) {
        kind = &k;
        break;
      }
      pick -= k.weight;
    }
    int a = 90 * rng.Below(4);
    bool across = a == 90 || a == 270;
    if (kind->t != 1 && kind->t != 2 && kind->t != 3 && kind->t != 22) a = 0, across = false;
    int w = across ? kind->h : kind->w, h = across ? kind->w : kind->h;
    if (w > width || h > height) continue;
    int c = rng.Below(width - w + 1), r = rng.Below(height - h + 1);
    if (sweep) {
      int cell = (n - tries) / 4;
      c = cell % width, r = cell / width;
      if (c + w > width || r + h > height) continue;
    }
    bool free = true;
    for (int y = r; y < r + h && free; ++y)
      for (int x = c; x < c + w; ++x)
        if (used[size_t(x + y * width)]) free = false;
    if (!free) continue;
    for (int y = r; y < r + h; ++y)
      for (int x = c; x < c + w; ++x) used[size_t(x + y * width)] = true;
    b.records.push_back({kind->t, c + r * width, a});
  }
  return b;
}

// Takes out, again and again, every car that could drive straight off the lot (nothing in either
// of its directions but boxes, jets, posts or cell-only pieces), so what is left needs planning.
inline void DropFreeCars(Board& b) {
  const int W = b.width, H = b.height;
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<int> owner(size_t(W * H), -1);
    auto size = [](const Record& r, int& w, int& h) {
      static const int sizes[][3] = {{1, 2, 2}, {2, 2, 3}, {3, 2, 4}, {6, 1, 1}, {10, 2, 2}, {15, 1, 1},
                                     {13, 1, 1}, {19, 2, 2}, {22, 2, 1}, {18, 1, 1}};
      w = h = 1;
      for (const auto& s : sizes)
        if (s[0] == r.t) w = s[1], h = s[2];
      if (r.a % 360 == 90 || r.a % 360 == 270) std::swap(w, h);
    };
    for (size_t n = 0; n < b.records.size(); ++n) {
      int w, h;
      size(b.records[n], w, h);
      int c0 = b.records[n].i % W, r0 = b.records[n].i / W;
      for (int y = r0; y < r0 + h; ++y)
        for (int x = c0; x < c0 + w; ++x) owner[size_t(x + y * W)] = int(n);
    }
    auto blocks = [&](int x, int y, size_t self) {
      int o = owner[size_t(x + y * W)];
      if (o < 0 || size_t(o) == self) return false;
      int t = b.records[size_t(o)].t;
      return t <= 5 || t == 6 || t == 10 || t == 15;
    };
    for (size_t n = 0; n < b.records.size() && !changed; ++n) {
      const Record r = b.records[n];
      if (r.t < 1 || r.t > 5) continue;
      int w, h;
      size(r, w, h);
      int c0 = r.i % W, r0 = r.i / W;
      bool vertical = !(r.a % 360 == 90 || r.a % 360 == 270);
      for (int dir = 0; dir < 2 && !changed; ++dir) {
        bool blocked = false;
        if (vertical) {
          for (int y = dir ? r0 + h : 0; y < (dir ? H : r0) && !blocked; ++y)
            for (int x = c0; x < c0 + w; ++x) blocked = blocked || blocks(x, y, n);
        } else {
          for (int x = dir ? c0 + w : 0; x < (dir ? W : c0) && !blocked; ++x)
            for (int y = r0; y < r0 + h; ++y) blocked = blocked || blocks(x, y, n);
        }
        if (!blocked) {
          // A square car turned across keeps its cells; it is turned once, then dropped.
          Record& rr = b.records[n];
          if (rr.t == 1 && rr.a < 360) rr.a = rr.a == 0 || rr.a == 180 ? 90 + 360 : 360;
          else b.records.erase(b.records.begin() + std::ptrdiff_t(n));
          changed = true;
        }
      }
    }
  }
  for (Record& r : b.records) r.a %= 360;  // 360 and up marked a car turned already
}

// The board as a level-map file holding one level under `key`.
inline std::string BoardMapJson(const Board& b, const std::string& key = "0_0") {
  std::string tiles;
  for (size_t n = 0; n < b.records.size(); ++n) {
    const Record& r = b.records[n];
    tiles += (n ? ", \"" : "\"") + std::to_string(n) + "\": {\"t\": " + std::to_string(r.t) +
             ", \"i\": " + std::to_string(r.i) + ", \"a\": " + std::to_string(r.a) + ", \"c\": 1, \"rs\": " + r.Route() + "}";
  }
  return "{\"" + key + "\": {\"key\": \"" + key + "\", \"width\": " + std::to_string(b.width) +
         ", \"height\": " + std::to_string(b.height) +
         ", \"bossToLv\": 0, \"limitTime\": 0, \"limitStep\": 0, \"starStep3\": 3, \"starStep2\": 2, "
         "\"starStep1\": 1, \"tiles\": {" + tiles + "}}}";
}

}  // namespace unpark::hintboard

#pragma once
// The order in which the hint looks at the cells between a piece and the lot's edge: from the
// piece's anchor row or column outwards in the direction of its heading, across its width.

namespace unpark {

// Calls visit(row, col) for each cell in that order and stops with false as soon as visit does;
// false too for a heading off the four axes.
template <typename Visit>
bool ScanToEdge(int angle, int row0, int col0, int gx, int gy, int W, int H, Visit&& visit) {
  if (angle == 0) {
    for (int h = row0; h >= 0; --h)
      for (int w = col0; w < col0 + gx; ++w)
        if (!visit(h, w)) return false;
  } else if (angle == 90) {
    for (int w = col0; w < W; ++w)
      for (int h = row0; h < row0 + gy; ++h)
        if (!visit(h, w)) return false;
  } else if (angle == 180) {
    for (int h = row0; h < H; ++h)
      for (int w = col0; w < col0 + gx; ++w)
        if (!visit(h, w)) return false;
  } else if (angle == 270) {
    for (int w = col0; w >= 0; --w)
      for (int h = row0; h < row0 + gy; ++h)
        if (!visit(h, w)) return false;
  } else {
    return false;
  }
  return true;
}

}  // namespace unpark

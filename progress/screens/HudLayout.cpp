#include "progress/screens/HudLayout.h"

#include <algorithm>

namespace unpark {

namespace {
// The HUD was drawn for a 1080-unit-wide portrait screen; a landscape canvas keeps it in a column
// that wide, or 9:16 of the height when that is wider still. Portrait screens use their full width.
constexpr float kColumnWidth = 1080;
// The board goes beside the column when the room left of it is at least this many columns wide;
// a window barely wider than tall keeps the column centred over the board.
constexpr float kBoardBesideMin = 0.8f;
}  // namespace

HudLayout LayoutHud(Vec2 canvas, const HudInsets& safe, float topBar, float bottomBar) {
  HudLayout l;
  if (canvas.x <= 0 || canvas.y <= 0) return l;
  const float usable = canvas.x - safe.left - safe.right;
  const bool landscape = canvas.x > canvas.y;
  const float column = landscape ? std::min(usable, std::max(kColumnWidth, canvas.y * 9.0f / 16.0f)) : usable;
  l.topY = -safe.top;
  l.bottomY = safe.bottom;
  if (landscape && usable - column >= kBoardBesideMin * column) {
    // The column stands at the right of the safe area and the lot gets the whole height left of it,
    // so no bar or button lies over the board.
    l.columnRight = (canvas.x - safe.right) / canvas.x;
    l.columnLeft = l.columnRight - column / canvas.x;
    l.besideBoard = true;
    l.bandLeft = safe.left / canvas.x;
    l.bandRight = l.columnLeft;
    l.bandBottom = std::clamp(safe.bottom / canvas.y, 0.0f, 0.5f);
    l.bandTop = std::clamp(1 - safe.top / canvas.y, 0.5f, 1.0f);
    return l;
  }
  const float centre = safe.left + usable / 2;
  l.columnLeft = (centre - column / 2) / canvas.x;
  l.columnRight = (centre + column / 2) / canvas.x;
  l.bandLeft = l.columnLeft;
  l.bandRight = l.columnRight;
  l.bandBottom = std::clamp((safe.bottom + bottomBar) / canvas.y, 0.0f, 0.5f);
  l.bandTop = std::clamp(1 - (safe.top + topBar) / canvas.y, 0.5f, 1.0f);
  return l;
}

}  // namespace unpark

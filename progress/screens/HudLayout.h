#pragma once
// Where the in-level HUD's four groups go on a canvas of any shape: inside the safe area; in a
// landscape window inside a portrait column at the right, the board framed in the room left of it
// (a window too narrow for both keeps the column centred, the bars above and below the board).
// Also the band left free for the board, which the camera frames the lot into. Plain arithmetic on
// canvas units; GameUI applies it to its nodes.
#include "engine/Math.h"

namespace unpark {

struct HudInsets {
  float top = 0, bottom = 0, left = 0, right = 0;  // canvas units kept clear at each edge
};

struct HudLayout {
  // The column the HUD lives in, inside the safe area, as fractions of the canvas width; the side
  // groups hug its edges.
  float columnLeft = 0, columnRight = 1;
  // Offsets of the bars from their anchors (canvas units): the top bar moves down, the bottom up.
  float topY = 0, bottomY = 0;
  // The free band for the board, as fractions of the canvas (0 = bottom / left edge): between the
  // bars, or beside the column.
  float bandLeft = 0, bandRight = 1, bandBottom = 0, bandTop = 1;
  // The column stands beside the board rather than over it.
  bool besideBoard = false;
};

// `topBar` and `bottomBar` are the heights of the bars in canvas units.
HudLayout LayoutHud(Vec2 canvas, const HudInsets& safe, float topBar, float bottomBar);

}  // namespace unpark

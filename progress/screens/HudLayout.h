#pragma once
// Where the in-level HUD's four groups go on a canvas of any shape: inside the safe area, and in a
// landscape window inside a centred portrait column, so the bars sit above and below the board
// rather than over it. Also the band left free between the bars, which the camera frames the lot
// into. Plain arithmetic on canvas units; GameUI applies it to its nodes.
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
  // The free band between the bars, as fractions of the canvas (0 = bottom / left edge).
  float bandLeft = 0, bandRight = 1, bandBottom = 0, bandTop = 1;
};

// `topBar` and `bottomBar` are the heights of the bars in canvas units.
HudLayout LayoutHud(Vec2 canvas, const HudInsets& safe, float topBar, float bottomBar);

}  // namespace unpark

#pragma once
// Frames the lot in the part of the screen the HUD leaves free. The camera keeps the angles its
// placement gave it and only moves, so the view reads the same at every lot size and screen shape.
#include "engine/World.h"

namespace unpark {

class Camera;

// The free band between the HUD's bars, as fractions of the screen (0 = left / bottom edge).
struct LotBand {
  float left = 0, right = 1, bottom = 0, top = 1;
  bool set = false;  // no band: the camera stays where its placement put it
  // Extra cells of room on the lot's left and right: the road beside it, kept clear of a HUD column
  // standing beside the board.
  float sideRoom = 0;
};

// Cells of room kept round the lot (the fence and a little air).
constexpr float kLotFrameMargin = 0.8f;
// The road's width beyond that margin, in cells.
constexpr float kRoadRoom = 1.6f;

// The band of this World, set by the in-level screen.
LotBand& CurrentLotBand();

// Moves `cam` so that a lot of w x h cells centred on the origin, with a margin round it, fits the
// band of the current screen, as large as it goes and centred in it.
void FrameLot(Camera& cam, float w, float h, const LotBand& band);

}  // namespace unpark

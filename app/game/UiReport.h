#pragma once
// What the UI shows with text at this frame, checked the way a reader would: a text that does not
// fit its box, two texts of one window whose boxes overlap, and a text off the screen. Needs the
// window's GL context (the texts are measured with the renderer's fonts).
#include <string>

namespace unpark {

struct UiReport {
  std::string json;  // {"texts": N, "overflows": [...], "overlaps": [...], "offscreen": [...]}
  int problems = 0;
};

UiReport CheckUiTexts();

}  // namespace unpark

#pragma once
// What the UI shows with text at this frame, checked the way a reader would: a text that does not
// fit its box, and two texts of one window whose boxes overlap. Needs the window's GL context (the
// texts are measured with the renderer's fonts).
#include <string>

namespace unpark {

struct UiReport {
  std::string json;  // {"texts": N, "overflows": [...], "overlaps": [...]}
  int problems = 0;
};

UiReport CheckUiTexts();

}  // namespace unpark

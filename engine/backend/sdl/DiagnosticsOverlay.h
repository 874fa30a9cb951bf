#pragma once
// The developer's readouts drawn with Dear ImGui over the finished frame. Only the window back end
// draws it, and only once someone installed a source of text; it reads nothing of the game and
// takes no input.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace unpark {

// What the renderer can tell about the frame just drawn.
struct DiagnosticsFrame {
  int width = 0, height = 0;  // pixels
  int drawCalls = 0, instances = 0;
  float realSeconds = 0;      // since the overlay started
  float dt = 0;               // real seconds since the last frame drawn
};

// Lines to show: the first group in red, the second in white.
struct DiagnosticsText {
  std::vector<std::string> red, white;
};

class DiagnosticsOverlay {
 public:
  using Source = std::function<DiagnosticsText(const DiagnosticsFrame&)>;
  // Per World; empty turns the overlay off.
  static void SetSource(Source source);
  static bool On();
  // Draws over the frame buffer bound now, making the overlay in `slot` on first use (the GL
  // context must be current); does nothing while no source is installed.
  static void DrawOver(std::unique_ptr<DiagnosticsOverlay>& slot, int width, int height, int drawCalls, int instances);

  ~DiagnosticsOverlay();
  DiagnosticsOverlay(const DiagnosticsOverlay&) = delete;
  DiagnosticsOverlay& operator=(const DiagnosticsOverlay&) = delete;

 private:
  DiagnosticsOverlay();
  void Draw(const DiagnosticsFrame& frame, const DiagnosticsText& text);
  bool ready_ = false;
  double start_ = -1, last_ = -1;
};

}  // namespace unpark

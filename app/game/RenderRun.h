#pragma once
// Unattended window runs: render N frames off-screen and write the last as a PNG (with probes of
// named nodes' on-screen colours), or time the renderer over N frames. Both print one JSON object.
#include <string>
#include <vector>

namespace unpark {

struct RenderRunOptions {
  std::string level = "0_0";
  // Empty level: the whole app as a player starts it (start-up scene, then the saved level).
  int cameraType = 0;
  long long frames = 30;
  int width = 720, height = 1280;
  std::string script;                  // FrameScript file, optional
  std::string screenshot;              // PNG to write
  std::vector<std::string> probeNodes;  // node names whose centre pixel is reported
  int msaa = 0;
  bool msaaAuto = false;
  // --bench-render: the frames pace the 3-D view as a window does; the figure is taken once it has
  // settled, and says at which scale and samples.
  bool paced = false;
  // For the gallery: the game plays itself (stopping, when untilResult, once the results window
  // waits for an answer), a pop-up opens at a frame, and the texts on screen are checked into a file.
  bool autoplay = false;
  bool untilResult = false;
  std::string openWindow;
  long long openAt = 0;
  // ... or a page slides in at a frame ...
  std::string openPage;
  long long pageAt = 0;
  // ... and widgets (--probe-node names) are pressed at their centres, each at its frame.
  struct Press {
    std::string widget;
    long long at = 0;
  };
  std::vector<Press> presses;
  // Negative: the data folder's record. Otherwise a fresh record stands at that ordinary level, with
  // the first levels' tutorials, the box tip and today's sign-in behind it.
  int recordLevel = -1;
  // ... and with every tutorial behind it, too.
  bool tutorialsDone = false;
  // The game loses the level on purpose (with untilResult: stops at the defeat window).
  bool lose = false;
  // The wall clock starts at this time (ms since 1970, UTC) and moves a frame's 1/60 s a frame;
  // negative: the system's clock.
  long long clockMs = -1;
  std::string uiReport;
};

class RenderRun {
 public:
  // Exit codes: 0 done, 1 no window / cannot write, 2 bad input.
  static int Screenshot(const RenderRunOptions& o);
  static int Bench(const RenderRunOptions& o);
};

}  // namespace unpark

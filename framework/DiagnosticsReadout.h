#pragma once
// The two developer readouts fed with the same frames, and their text: the profiler's labels, the
// frame-time line and what the renderer drew.
#include <string>
#include <vector>

#include "framework/FPSDisplay.h"
#include "framework/ProfilerUtil.h"

namespace unpark {

class DiagnosticsReadout {
 public:
  ProfilerUtil profiler;
  FPSDisplay fps;

  // One frame drawn at `realSeconds` (real time since the readout's start), `dt` after the last.
  void Frame(float realSeconds, float dt);
  std::vector<std::string> ProfilerLines() const { return profiler.Labels(); }
  std::string FpsLine() const;
  static std::string RendererLine(int drawCalls, int instances);

 private:
  bool started_ = false;
};

}  // namespace unpark

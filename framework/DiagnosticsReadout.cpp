/*
 * Feeds each drawn frame to the profiler and the frame-time smoother and turns their state into
 * display lines.
 */
#include "framework/DiagnosticsReadout.h"

namespace unpark {

void DiagnosticsReadout::Frame(float realSeconds, float dt) {
  // The profiler gets its start time from the first frame, so Start comes before its first Update.
  if (!started_) {
    profiler.Start(realSeconds);
    started_ = true;
  }
  profiler.Update(realSeconds, [] { return ProfilerUtil::SampleProcess(); });
  fps.Update(dt);
}

std::string DiagnosticsReadout::FpsLine() const {
  // The graphics memory is not known to this renderer.
  return fps.Text(FPSDisplay::ProcessorCount(), FPSDisplay::SystemMemoryMb(), 0);
}

std::string DiagnosticsReadout::RendererLine(int drawCalls, int instances) {
  return "draw calls: " + std::to_string(drawCalls) + "  instances: " + std::to_string(instances);
}

}  // namespace unpark

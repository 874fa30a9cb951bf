#pragma once
// Pointer input for unattended runs: one event a line, "FRAME down|move|up X Y" (screen pixels,
// origin bottom left), queued just before that frame runs. '#' starts a comment.
#include <string>
#include <vector>

#include "engine/Input.h"

namespace unpark {

class FrameScript {
 public:
  // False with "file:line: what" in *error for an unreadable file or a malformed line.
  bool Load(const std::string& path, std::string* error);
  // Queues the events of frame `frame` (0-based).
  void QueueFrame(long long frame) const;

 private:
  struct Step {
    long long frame;
    PointerEvent event;
  };
  std::vector<Step> steps_;
};

}  // namespace unpark

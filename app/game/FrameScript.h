#pragma once
// Pointer input for unattended runs: one event a line, "FRAME down|move|up X Y" (screen pixels,
// origin bottom left), queued just before that frame runs. "FRAME wheelup|wheeldown X Y" turns the
// mouse wheel one notch over (X, Y); "FRAME back X Y" is the back key (Esc), X and Y unused.
// '#' starts a comment.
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
  enum class Kind { Pointer, Wheel, Back };
  struct Step {
    long long frame;
    PointerEvent event;
    Kind kind = Kind::Pointer;
    float wheel = 0;
  };
  std::vector<Step> steps_;
};

}  // namespace unpark

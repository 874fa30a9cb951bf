/*
 * Keeps pointer events in a list until the next poll hands them to Input in the order they came.
 */
#include "engine/backend/headless/HeadlessBackend.h"

namespace unpark {

HeadlessBackend::HeadlessBackend(float s, int width, int height) : step(s) { Screen::SetSize(width, height); }

void HeadlessBackend::PollInput() {
  for (const auto& e : pending_) Input::Queue(e);
  pending_.clear();
}

void HeadlessBackend::Pointer(PointerType type, Vec2 pos) { pending_.push_back({type, pos, 0}); }

}  // namespace unpark

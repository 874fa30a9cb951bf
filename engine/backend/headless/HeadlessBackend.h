#pragma once
// Draws nothing and advances time by a fixed step. Tests and tools push pointer events through it.
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace unpark {

class HeadlessBackend final : public Backend {
 public:
  // Gives the current World its screen size, so make it inside the World it will run.
  explicit HeadlessBackend(float step = 1.0f / 60.0f, int width = 720, int height = 1280);
  void PollInput() override;
  void Render() override {}
  bool QuitRequested() const override { return false; }
  float NextDelta() override { return step; }

  // Delivered at the start of the next frame.
  void Pointer(PointerType type, Vec2 pos);
  void Down(Vec2 p) { Pointer(PointerType::Down, p); }
  void Move(Vec2 p) { Pointer(PointerType::Move, p); }
  void Up(Vec2 p) { Pointer(PointerType::Up, p); }

  float step;

 private:
  std::vector<PointerEvent> pending_;
};

}  // namespace unpark

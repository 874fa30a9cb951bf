#pragma once
// A real window: SDL2 with an OpenGL 3.3 core context. Mouse and touch become pointer events with
// the origin at the bottom left; closing the window or Esc with nothing to close quits.
#include <string>

#include "engine/Engine.h"

struct SDL_Window;

namespace unpark {

class SdlBackend final : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  // False (with the reason in *error) when no window can be opened.
  bool Open(int width, int height, const std::string& title, std::string* error);
  void PollInput() override;
  void Render() override;
  bool QuitRequested() const override { return quit_; }
  float NextDelta() override;

 private:
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  bool quit_ = false;
  bool mouseDown_ = false;
  unsigned long long lastTicks_ = 0;
};

}  // namespace unpark

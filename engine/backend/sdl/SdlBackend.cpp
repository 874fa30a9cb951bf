#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/Input.h"

namespace unpark {

SdlBackend::~SdlBackend() {
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || gl_) SDL_Quit();
}

bool SdlBackend::Open(int width, int height, const std::string& title, std::string* error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_DisplayMode dm;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > 0 && height > dm.h - 80) {
    // Shrink to fit the display, keeping the portrait shape.
    float k = float(dm.h - 80) / float(height);
    width = int(width * k);
    height = int(height * k);
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  int pw, ph;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  Screen::SetSize(pw, ph);
  lastTicks_ = SDL_GetTicks64();
  return true;
}

void SdlBackend::PollInput() {
  SDL_Event ev;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  auto toScreen = [&](int x, int y) {
    float sx = float(Screen::width()) / float(ww), sy = float(Screen::height()) / float(wh);
    return Vec2{x * sx, float(Screen::height()) - y * sy};
  };
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_F11) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (ev.key.keysym.sym == SDLK_ESCAPE) {
          quit_ = true;
        }
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int pw, ph;
          SDL_GL_GetDrawableSize(window_, &pw, &ph);
          Screen::SetSize(pw, ph);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          Input::Queue({PointerType::Down, toScreen(ev.button.x, ev.button.y), 0});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          Input::Queue({PointerType::Up, toScreen(ev.button.x, ev.button.y), 0});
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
          Input::Queue({PointerType::Move, toScreen(ev.motion.x, ev.motion.y), 0});
        break;
      default: break;
    }
  }
}

void SdlBackend::Render() {
  glViewport(0, 0, Screen::width(), Screen::height());
  glClearColor(0.55f, 0.78f, 0.52f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

float SdlBackend::NextDelta() {
  unsigned long long now = SDL_GetTicks64();
  float dt = float(now - lastTicks_) / 1000.0f;
  lastTicks_ = now;
  return dt;
}

}  // namespace unpark

#include "engine/backend/sdl/SdlBackend.h"

#include "engine/backend/sdl/SpriteAlpha.h"
#include "engine/ui/UIHitTest.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/backend/sdl/DiagnosticsOverlay.h"
#include "engine/backend/sdl/SceneRenderer.h"
#include "engine/backend/sdl/SceneStretch.h"
#include "engine/backend/sdl/UiRenderer.h"

namespace unpark {

namespace {

// Xlib ends the process from inside its fatal-error handler; the window whose display that was is
// the one told. One window per process.
SdlBackend* g_displayOwner = nullptr;

int OnDisplayGone(void*) {
  if (SdlBackend* b = g_displayOwner)
    if (b->onDisplayLost) b->onDisplayLost();
  std::fflush(nullptr);
  // Nothing may run that could touch the dead display (the statics' destructors included).
  std::_Exit(0);
}

// SDL loads Xlib itself, so the handler is found in the library already loaded.
void WatchDisplay(SdlBackend* owner) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"));
  if (!set) return;
  g_displayOwner = owner;
  set(&OnDisplayGone);
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  if (g_displayOwner == this) g_displayOwner = nullptr;
  if (gl_) {
    // GL objects go while their context is current.
    overlay_.reset();
    ui_.reset();
    stretch_.reset();
    scene_.reset();
    DestroyTarget();
    SDL_GL_DeleteContext(gl_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInit_) SDL_Quit();
}

bool SdlBackend::Open(int width, int height, const std::string& title, std::string* error) {
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.title = title;
  return Open(o, error);
}

bool SdlBackend::Open(const WindowOptions& options, std::string* error) {
  opt_ = options;
#ifdef __GLIBC__
  // Software GL allocates its bins for every frame and frees them after: with the default heap
  // trimming, the pages go back to the system each frame and fault in again (hundreds a frame,
  // milliseconds of the main thread). Two megabytes of slack end that (one still leaves a third of
  // the faults); every megabyte more stays in the window's memory for nothing.
  mallopt(M_TOP_PAD, 2 << 20);
#endif
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  // One pointer model: touches must not arrive a second time as mouse events, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
  sdlInit_ = true;
  int width = std::max(64, opt_.width), height = std::max(64, opt_.height);
  if (!opt_.offscreen) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // Shrink to fit the display, keeping the shape; leave room for the title bar.
      float k = std::min(float(usable.w) / float(width), float(usable.h - 40) / float(height));
      if (k < 1) {
        width = int(float(width) * k);
        height = int(float(height) * k);
      }
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= opt_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  int winW = opt_.offscreen ? 64 : width, winH = opt_.offscreen ? 64 : height;
  auto create = [&](int depthBits) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Multisampling happens in the scene's own frame buffer (see Render): the window needs none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
    if (!window_) return fail("cannot create the window");
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return fail("cannot create an OpenGL 3.3 context");
    return true;
  };
  // The 3-D view is drawn in a buffer of its own and the UI needs no depth, so the window has no
  // depth buffer (at 720 x 1280 that is 3.7 MB never read). Only where that buffer cannot be made
  // is the view drawn straight into the window, and then the window needs one after all.
  if (!create(0)) return false;
  const bool viewBuffer = SceneTarget(64, 64);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!viewBuffer) {
    SDL_GL_DeleteContext(gl_);  // the probe's objects go with their context
    SDL_DestroyWindow(window_);
    gl_ = nullptr;
    window_ = nullptr;
    sceneFbo_ = sceneColorRb_ = sceneDepthRb_ = sceneResolveFbo_ = sceneTex_ = 0;
    if (!create(24)) return false;
  }
  WatchDisplay(this);
  vsync_ = !opt_.offscreen && SDL_GL_SetSwapInterval(1) == 0;
  if (opt_.offscreen) {
    SDL_GL_SetSwapInterval(0);
    if (!CreateTarget(width, height, error)) return false;
    Screen::SetSize(width, height);
  } else {
    SyncScreenSize();
    SDL_SetWindowMinimumSize(window_, 180, 320);
  }
  scene_ = std::make_unique<SceneRenderer>();
  stretch_ = std::make_unique<SceneStretch>();
  ui_ = std::make_unique<UiRenderer>();
  if (!scene_->Init(opt_.shadowMapSize) || !stretch_->Init() || !ui_->Init()) {
    if (error) *error = "the renderer's shaders do not build (see the log)";
    return false;
  }
  Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
            std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
            (opt_.offscreen ? " off-screen" : (vsync_ ? " vsync" : " capped")));
  lastTicks_ = frameStart_ = SDL_GetPerformanceCounter();
  // Presses on pictures with an alpha threshold read the same pixels the renderer draws.
  UIHitTest::SetAlphaSampler([alpha = std::make_shared<SpriteAlpha>()](const std::string& sprite, float u, float v,
                                                                       float* a) { return alpha->Sample(sprite, u, v, a); });
  return true;
}

bool SdlBackend::CreateTarget(int w, int h, std::string* error) {
  targetW_ = w;
  targetH_ = h;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &colorRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  // As for the window: depth only where the 3-D view has no buffer of its own and is drawn here.
  if (sceneBroken_) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok && error) *error = "cannot create an off-screen frame buffer of " + std::to_string(w) + "x" + std::to_string(h);
  return ok;
}

void SdlBackend::DestroyTarget() {
  for (unsigned* fb : {&sceneFbo_, &sceneResolveFbo_, &fbo_})
    if (*fb) glDeleteFramebuffers(1, fb);
  for (unsigned* rb : {&sceneColorRb_, &sceneDepthRb_, &colorRb_, &depthRb_})
    if (*rb) glDeleteRenderbuffers(1, rb);
  if (sceneTex_) glDeleteTextures(1, &sceneTex_);
  sceneFbo_ = sceneResolveFbo_ = fbo_ = 0;
  sceneColorRb_ = sceneDepthRb_ = sceneTex_ = colorRb_ = depthRb_ = 0;
}

void SdlBackend::SyncScreenSize() {
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  if (pw > 0 && ph > 0) Screen::SetSize(pw, ph);
}

Vec2 SdlBackend::WindowToScreen(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = float(Screen::width()) / float(std::max(1, ww)), sy = float(Screen::height()) / float(std::max(1, wh));
  return {x * sx, float(Screen::height()) - y * sy};
}

void SdlBackend::ToggleFullscreen() {
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SyncScreenSize();
}

void SdlBackend::Back() {
  if (onBack && onBack()) return;
  quit_ = true;
}

void SdlBackend::Foreground() {
  if (!background_) return;
  background_ = false;
  if (onForeground) onForeground();
}

void SdlBackend::PollInput() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_APP_WILLENTERBACKGROUND: background_ = true; break;
      case SDL_APP_DIDENTERFOREGROUND: Foreground(); break;
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        else if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) Back();
        break;
      case SDL_WINDOWEVENT:
        // Shown, exposed, resized, restored: the picture must be drawn again whatever it shows.
        redraw_ = true;
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          if (!opt_.offscreen) SyncScreenSize();
        } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
          quit_ = true;
        } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_HIDDEN) {
          background_ = true;
        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) {
          Foreground();
        } else if (ev.window.event == SDL_WINDOWEVENT_LEAVE && owner_ == Owner::Mouse) {
          // A drag that leaves the window ends there, so no press stays stuck down.
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          Input::Queue({PointerType::Up, WindowToScreen(float(x), float(y)), 0});
          owner_ = Owner::None;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID && owner_ == Owner::None) {
          owner_ = Owner::Mouse;
          Input::Queue({PointerType::Down, WindowToScreen(float(ev.button.x), float(ev.button.y)), 0});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && owner_ == Owner::Mouse) {
          owner_ = Owner::None;
          Input::Queue({PointerType::Up, WindowToScreen(float(ev.button.x), float(ev.button.y)), 0});
        }
        break;
      case SDL_MOUSEMOTION:
        // Hover moves too, as a desktop pointer does; never while a finger owns input.
        if (ev.motion.which != SDL_TOUCH_MOUSEID && owner_ != Owner::Finger)
          Input::Queue({PointerType::Move, WindowToScreen(float(ev.motion.x), float(ev.motion.y)), 0});
        break;
      case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float dy = float(ev.wheel.y);
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        if (dy != 0) Input::QueueWheel({WindowToScreen(float(x), float(y)), dy});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        Vec2 p{ev.tfinger.x * float(Screen::width()), (1 - ev.tfinger.y) * float(Screen::height())};
        long long id = static_cast<long long>(ev.tfinger.fingerId);
        if (ev.type == SDL_FINGERDOWN && owner_ == Owner::None) {
          owner_ = Owner::Finger;
          finger_ = id;
          Input::Queue({PointerType::Down, p, 0});
        } else if (owner_ == Owner::Finger && id == finger_) {
          if (ev.type == SDL_FINGERUP) {
            owner_ = Owner::None;
            Input::Queue({PointerType::Up, p, 0});
          } else if (ev.type == SDL_FINGERMOTION) {
            Input::Queue({PointerType::Move, p, 0});
          }
        }
        break;
      }
      default: break;
    }
  }
}

bool SdlBackend::SceneTarget(int w, int h) {
  if (sceneBroken_) return false;
  if (sceneFbo_ && sceneW_ == w && sceneH_ == h) return true;
  sceneHeld_ = false;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  sceneSamples_ = std::min(opt_.msaa > 1 ? opt_.msaa : 0, int(maxSamples));
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColorRb_);
    glGenRenderbuffers(1, &sceneDepthRb_);
    glGenTextures(1, &sceneTex_);
  }
  // What gets stretched to the window: the resolved samples, or the view drawn straight into it.
  glBindTexture(GL_TEXTURE_2D, sceneTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (sceneSamples_ > 0) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sceneSamples_, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb_);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, sceneSamples_, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthRb_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && sceneSamples_ > 0) {
    // Samples are resolved at the buffer's own size; only then can the picture be stretched.
    if (!sceneResolveFbo_) glGenFramebuffers(1, &sceneResolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneResolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  sceneW_ = w;
  sceneH_ = h;
  if (!ok) {
    Log::Error("renderer: no frame buffer for the 3-D view; drawing it at full size without multisampling");
    sceneBroken_ = true;
    return false;
  }
  return true;
}

void SdlBackend::Render() {
  auto t0 = std::chrono::steady_clock::now();
  int w = opt_.offscreen ? targetW_ : Screen::width();
  int h = opt_.offscreen ? targetH_ : Screen::height();
  const uint64_t sceneDigest = scene_->Prepare(time_);
  uint64_t digest = sceneDigest;
  if (!opt_.offscreen) {
    // A still screen is not drawn again: the window keeps showing the last picture. The developer
    // readout changes every frame, so with it on every frame is drawn.
    digest = digest * 0x100000001B3ull ^ ui_->Digest(w, h);
    idle_ = !redraw_ && !DiagnosticsOverlay::On() && digest == shownDigest_;
    if (idle_) {
      ++framesSkipped_;
      return;
    }
    shownDigest_ = digest;
    redraw_ = false;
  }
  ++framesDrawn_;
  GLuint target = opt_.offscreen ? fbo_ : 0;
  // The 3-D view goes through its own buffer: drawn there (smaller than the window, or with
  // multisampling resolved at its size) and then stretched or copied; the UI is drawn on top at
  // full size. That buffer also keeps the view for the frames where only the UI changes.
  const int limit = ScenePixelLimit();
  const double pixels = double(w) * double(h);
  const bool smaller = limit > 0 && pixels > double(limit) * 1.05;
  int sw = w, sh = h;
  if (smaller) {
    double k = std::sqrt(double(limit) / pixels);
    sw = std::max(1, int(std::lround(w * k)));
    sh = std::max(1, int(std::lround(h * k)));
  }
  sceneDrawn_ = true;
  if (SceneTarget(sw, sh)) {
    // The view's buffer outlives the frame: when it already holds this picture (only the UI
    // changed), the 3-D view is not drawn again.
    sceneDrawn_ = !sceneHeld_ || sceneDigest != sceneHeldDigest_;
    if (sceneDrawn_) {
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      scene_->Draw(sw, sh);
      if (sceneSamples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneResolveFbo_);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      }
      sceneHeld_ = true;
      sceneHeldDigest_ = sceneDigest;
    }
    const GLuint from = sceneSamples_ > 0 ? sceneResolveFbo_ : sceneFbo_;
    if (sw == w && sh == h) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      stretch_->Draw(sceneTex_, w, h);
    }
  } else {
    sceneHeld_ = false;  // drawn straight into the window, under the UI
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    scene_->Draw(w, h);
  }
  ui_->Render(w, h);
  DiagnosticsOverlay::DrawOver(overlay_, w, h, scene_->lastStats().drawCalls, scene_->lastStats().instances);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!opt_.offscreen) SDL_GL_SwapWindow(window_);
  if (measure_) {
    glFinish();
    lastRenderMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
}

bool SdlBackend::ReadFrame(std::vector<unsigned char>* rgba, int* width, int* height) {
  if (!opt_.offscreen || !fbo_) return false;
  int w = targetW_, h = targetH_;
  std::vector<unsigned char> up(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba->resize(up.size());
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(up.data() + size_t(h - 1 - y) * row, row, rgba->data() + size_t(y) * row);
  *width = w;
  *height = h;
  return true;
}

int SdlBackend::lastInstanceCount() const { return scene_ ? scene_->lastStats().instances : 0; }

bool SdlBackend::lastShadowDrawn() const { return sceneDrawn_ && scene_ && scene_->lastStats().shadowDrawn; }

int SdlBackend::ScenePixelLimit() const {
  if (opt_.scenePixels <= 0) return 0;
  return std::max(1, int(double(opt_.scenePixels) * sceneScale_));
}

void SdlBackend::Pace(double workSeconds, double budget) {
  // The median of the last frames drawn decides: a slow frame now and then changes nothing.
  workMs_[workCount_++ % workMs_.size()] = float(workSeconds * 1000.0);
  if (workCount_ < workMs_.size()) return;
  std::array<float, 31> sorted = workMs_;
  std::nth_element(sorted.begin(), sorted.begin() + 15, sorted.end());
  const double median = sorted[15] / 1000.0;
  // A frame over the budget misses the display's refresh, so any median over it gives something
  // up; pixels come back only well under it, so that the view does not swing to and fro.
  if (median > budget && opt_.msaaAuto && opt_.msaa > 1) {
    // Smooth edges go first, before any pixels of the view.
    opt_.msaa = 0;
    sceneW_ = sceneH_ = 0;  // the scene buffer is made again without samples
    workCount_ = 0;
    Log::Info("renderer: frames over budget; multisampling off");
    return;
  }
  double next = sceneScale_;
  if (median > budget) next = std::max(0.35, sceneScale_ * 0.8);
  else if (median < budget * 0.6) next = std::min(1.0, sceneScale_ * 1.25);
  if (next != sceneScale_) {
    sceneScale_ = next;
    workCount_ = 0;
    Log::Info("renderer: 3-D view at " + std::to_string(int(std::lround(next * 100))) + " % of its pixels");
  }
}

float SdlBackend::NextDelta() {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const double budget = 1.0 / (opt_.frameCap > 0 ? opt_.frameCap : 60);
  const double spent = double(SDL_GetPerformanceCounter() - frameStart_) / double(freq);
  if (idle_) {
    // Nothing was drawn, so no swap waited for the display: sleep off the rest of the frame,
    // waking at once for an event. The frames keep their pace, so timers and tweens do too.
    if (spent < budget) SDL_WaitEventTimeout(nullptr, int((budget - spent) * 1000.0));
  } else if (!opt_.offscreen) {
    Pace(spent, budget);
    // No vsync: sleep off the rest of the frame so that we do not spin at hundreds of frames.
    if (!vsync_ && opt_.frameCap > 0 && spent < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
  }
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = float(double(now - lastTicks_) / double(freq));
  lastTicks_ = frameStart_ = now;
  time_ += dt;
  return dt;
}

}  // namespace unpark

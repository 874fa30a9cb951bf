#pragma once
// A real window: SDL2 with an OpenGL 3.3 core context, the world and UI renderers, pointer input
// and frame pacing. Mouse and touch become pointer events with the origin at the bottom left, one
// pointer at a time. Esc is offered to `onBack` (the window manager closes its pop-up and returns
// true); when nobody takes it, or the window is closed, the game quits.
//
// Off-screen mode (screenshots, render benchmarks) keeps the window hidden and draws into a frame
// buffer of exactly the requested size, so the picture does not depend on the display.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

struct SDL_Window;

namespace unpark {

class SceneRenderer;
class SceneStretch;
class UiRenderer;
class DiagnosticsOverlay;

struct WindowOptions {
  int width = 720;
  int height = 1280;
  std::string title = "unpark";
  bool offscreen = false;  // hidden window, fixed-size frame buffer
  int msaa = 0;            // samples per pixel; 0 or 1 = off (software GL pays 4x for 4 samples)
  bool msaaAuto = false;   // the window may turn msaa off when frames run over budget
  int frameCap = 60;       // frames per second when vsync is not available; 0 = no cap
  int shadowMapSize = 1024;
  // The 3-D view is drawn with at most this many pixels and scaled up to the window (the UI stays
  // sharp): software GL is bound by fill rate. 0 = always at full resolution. In a window the
  // limit drops by itself while frames run over budget, and comes back when they are quick again.
  int scenePixels = 540 * 960;
};

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  // False (with the reason in *error) when no window can be opened.
  bool Open(const WindowOptions& options, std::string* error);
  bool Open(int width, int height, const std::string& title, std::string* error);
  void PollInput() override;
  void Render() override;
  bool QuitRequested() const override { return quit_; }
  float NextDelta() override;
  // An off-screen run paced as a window is: `workSeconds` is a frame's work, and the 3-D view's
  // pixels and samples drop while such frames run over the 60 Hz budget (and come back).
  void PaceAsWindow(double workSeconds) { Pace(workSeconds, 1.0 / 60.0); }
  double sceneScale() const { return sceneScale_; }
  int msaa() const { return opt_.msaa; }

  // Esc: return true when the press was used (a pop-up closed); otherwise the game quits.
  std::function<bool()> onBack;
  // The X display went away: the display can no longer be used, so this runs once and the
  // process ends at once with status 0, the way a closed window ends it.
  std::function<void()> onDisplayLost;
  // The game comes back after it was put away (the window minimised or hidden, or the system's
  // background notice): once per return, never for a plain focus change.
  std::function<void()> onForeground;
  // The frame drawn last, rows top to bottom, RGBA. Off-screen mode only; false otherwise.
  bool ReadFrame(std::vector<unsigned char>* rgba, int* width, int* height);
  // Milliseconds the last Render took, GPU work included (measured only when enabled: it waits
  // for the GPU every frame).
  void SetMeasureRender(bool on) { measure_ = on; }
  double lastRenderMs() const { return lastRenderMs_; }
  int lastInstanceCount() const;
  // Whether the last frame drew its shadow map (false: the one before's was still right).
  bool lastShadowDrawn() const;
  // Whether the last frame drew the 3-D view (false: its buffer still held the same picture).
  bool lastSceneDrawn() const { return sceneDrawn_; }
  void ToggleFullscreen();
  // The window redraws only when the picture would change; anything drawn from outside the scene
  // and UI trees (an overlay) asks for the next frame here.
  void RequestRedraw() { redraw_ = true; }
  // Frames drawn and frames skipped as unchanged, since the window opened.
  long long framesDrawn() const { return framesDrawn_; }
  long long framesSkipped() const { return framesSkipped_; }

 private:
  bool CreateTarget(int w, int h, std::string* error);
  void Foreground();
  // The reduced-resolution frame buffer of the 3-D view, (re)made for w × h; false when unusable.
  bool SceneTarget(int w, int h);
  void DestroyTarget();
  // The 3-D view's pixel limit now (0 = none), and the pacing that lowers it while drawn frames
  // take longer than the budget and raises it again when they are quick.
  int ScenePixelLimit() const;
  void Pace(double workSeconds, double budget);
  void SyncScreenSize();
  void Back();
  Vec2 WindowToScreen(float x, float y) const;

  WindowOptions opt_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  bool sdlInit_ = false;
  bool quit_ = false;
  bool background_ = false;
  bool vsync_ = false;
  // The pointer that owns input until it is released: none, the mouse, or a finger id.
  enum class Owner { None, Mouse, Finger } owner_ = Owner::None;
  long long finger_ = 0;
  unsigned long long lastTicks_ = 0, frameStart_ = 0;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  int targetW_ = 0, targetH_ = 0;
  // The 3-D view's buffer: drawn into sceneFbo_ (multisampled renderbuffers, resolved into
  // sceneResolveFbo_, or straight into the texture), then sceneTex_ is stretched to the window.
  unsigned sceneFbo_ = 0, sceneColorRb_ = 0, sceneDepthRb_ = 0, sceneResolveFbo_ = 0, sceneTex_ = 0;
  int sceneSamples_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  bool sceneBroken_ = false;
  // The view's buffer holds the picture of sceneHeldDigest_ (Scene::Prepare's digest).
  bool sceneHeld_ = false, sceneDrawn_ = false;
  unsigned long long sceneHeldDigest_ = 0;
  bool measure_ = false;
  double lastRenderMs_ = 0;
  float time_ = 0;
  // Draw on demand (window only): the digest of the picture on screen, whether the next frame
  // must be drawn whatever it shows (expose, resize), and whether the last one was skipped.
  unsigned long long shownDigest_ = 0;
  bool redraw_ = true;
  bool idle_ = false;
  long long framesDrawn_ = 0, framesSkipped_ = 0;
  double sceneScale_ = 1;
  std::array<float, 31> workMs_{};
  size_t workCount_ = 0;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<SceneStretch> stretch_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<DiagnosticsOverlay> overlay_;
};

}  // namespace unpark

#pragma once
// The frame, in a fixed order: input → behaviours (scene order) → timers → tweens → physics →
// end-of-frame destruction → render. Systems above the engine hook into their phase; the engine
// itself knows nothing of the game.
#include <functional>
#include <vector>

namespace unpark {

enum class FramePhase { Input, Behaviours, Timers, Tweens, Physics, Destroy, Render };

class Backend {
 public:
  virtual ~Backend() = default;
  // Queues this frame's pointer events (Input::Queue) and reports a request to quit.
  virtual void PollInput() = 0;
  virtual void Render() = 0;
  virtual bool QuitRequested() const = 0;
  // Seconds since the previous frame.
  virtual float NextDelta() = 0;
};

class Engine {
 public:
  static Engine& Get();

  void SetBackend(Backend* backend) { backend_ = backend; }
  Backend* backend() const { return backend_; }
  // Longer frames are cut to this, so that no single step moves the simulation too far.
  float maxDelta = 0.05f;

  // Runs after the built-in work of its phase, in order of registration.
  int AddPhaseHook(FramePhase phase, std::function<void(float dt)> hook);
  void RemovePhaseHook(int id);

  // One frame with the given unscaled delta (clamped to maxDelta).
  void RunFrame(float unscaledDt);
  // One frame with the back end's delta; false once the back end asks to quit.
  bool Step();
  // Frames until `done` is true or `maxFrames` ran; returns the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_ || (backend_ && backend_->QuitRequested()); }

  // Tests: forgets hooks and the quit flag.
  void Reset();

 private:
  void UpdateBehaviours(float dt);
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void(float)> fn;
  };
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  Backend* backend_ = nullptr;
  bool quit_ = false;
};

}  // namespace unpark

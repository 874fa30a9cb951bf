/*
 * Keeps the phase hooks that observe a frame and passes the calls that run frames on to the World.
 */
#include "engine/Engine.h"

#include "engine/World.h"

#include <algorithm>


namespace unpark {

Engine& Engine::Get() { return World::Current().engine(); }

int Engine::AddPhaseHook(FramePhase phase, std::function<void(float)> hook) {
  int id = nextHook_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

void Engine::RunHooks(FramePhase phase, float dt) {
  if (hooks_.empty()) return;
  // A hook may add or remove hooks, so the loop walks a copy: one removed meanwhile can still run
  // in this pass, one added waits for the next.
  auto snapshot = hooks_;
  for (auto& h : snapshot)
    if (h.phase == phase) h.fn(dt);
}

void Engine::RunFrame(float unscaledDt) { world_->RunFrame(unscaledDt); }
bool Engine::Step() { return world_->Step(); }
int Engine::RunUntil(const std::function<bool()>& done, int maxFrames) { return world_->RunUntil(done, maxFrames); }

}  // namespace unpark

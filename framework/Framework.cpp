/*
 * Adds the dispatcher's queue and the timers to the engine's frame phases once, behind a flag that
 * the reset clears to add them again.
 */
#include "framework/Framework.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "framework/Dispatcher.h"
#include "framework/LocalEvent.h"
#include "framework/Timer.h"

namespace unpark {
namespace {
bool& Installed() {
  static bool b = false;
  return b;
}
}  // namespace

void Framework::Install() {
  if (Installed()) return;
  Installed() = true;
  Engine& e = Engine::Get();
  e.AddPhaseHook(FramePhase::Behaviours, [](float) { Dispatcher::Update(); });
  e.AddPhaseHook(FramePhase::Timers, [](float dt) { Timer::UpdateAll(dt); });
}

void Framework::ResetForTests() {
  // Workers are joined first, so no job still runs while the scenes and the engine are reset.
  Dispatcher::Shutdown();
  Scenes::ResetAll();
  LocalEvent::Reset();
  Input::Reset();
  Engine::Get().Reset();
  Engine::Get().SetBackend(nullptr);
  // With the flag still set, the Install below would return without adding the hooks.
  Installed() = false;
  Time::Reset();
  Clock::SetWall(nullptr);
  Install();
}

}  // namespace unpark

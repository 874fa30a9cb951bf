/*
 * Steps the engine on a temporary headless backend until the login run has opened the game scene,
 * failed or run out of time, then turns the timings that run recorded into one line of JSON. The
 * previous backend is put back before the outcome is looked at, so success and failure leave the
 * engine alike.
 */
#include "app/common/StartupReport.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/common/AppSetup.h"
#include "app/common/StopSignal.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progress/startup/Login.h"
#include "progress/startup/StartupLoads.h"

namespace unpark {
namespace {

std::string Ms(double v) {
  char buf[48];
  // A negative time prints as 0.00.
  std::snprintf(buf, sizeof buf, "%.2f", v < 0 ? 0.0 : v);
  return buf;
}

}  // namespace

std::optional<std::string> StartupReport::Run(std::string* error, int maxSeconds) {
  HeadlessBackend backend;
  Engine& engine = Engine::Get();
  Backend* previous = engine.backend();
  engine.SetBackend(&backend);
  AppSetup::StartGame();
  // Held by reference: the loop below waits for these fields to change as the engine steps.
  const StartupTimings& t = Login::LastRun();
  // Headless frames take microseconds; the loads that go through a worker thread need it to be
  // scheduled, so the bound is the wall clock, and each frame yields to it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
  while (!StopRequested() && !t.opened && t.failure.empty() && std::chrono::steady_clock::now() < deadline && engine.Step())
    std::this_thread::yield();
  // The headless backend is a local, so the engine must let go of it before this function returns.
  engine.SetBackend(previous);

  if (!t.failure.empty()) {
    if (error) *error = "start-up stopped: " + t.failure;
    return std::nullopt;
  }
  if (!t.opened) {
    if (error) *error = "the game scene did not open within " + std::to_string(maxSeconds) + " s";
    return std::nullopt;
  }
  std::string loads;
  for (const std::string& name : StartupLoads::Names()) {
    // A load with no recorded time is still listed, as 0.00.
    double ms = 0;
    for (const auto& [n, v] : t.loadsMs)
      if (n == name) ms = v;
    loads += (loads.empty() ? "" : ", ") + ("\"" + name + "\": ") + Ms(ms);
  }
  return "{\"record_ms\": " + Ms(t.recordMs) + ", \"loads_ms\": {" + loads + "}, \"all_loads_ms\": " +
         Ms(t.allLoadsMs) + ", \"scene_open_ms\": " + Ms(t.sceneOpenMs) + "}";
}

}  // namespace unpark

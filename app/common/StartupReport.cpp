#include "app/common/StartupReport.h"

#include <cstdio>

#include "app/common/AppSetup.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progress/Login.h"
#include "progress/StartupLoads.h"

namespace unpark {
namespace {

std::string Ms(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", v < 0 ? 0.0 : v);
  return buf;
}

}  // namespace

std::optional<std::string> StartupReport::Run(std::string* error, int maxFrames) {
  HeadlessBackend backend;
  Engine& engine = Engine::Get();
  Backend* previous = engine.backend();
  engine.SetBackend(&backend);
  AppSetup::StartGame();
  const StartupTimings& t = Login::LastRun();
  for (int i = 0; i < maxFrames && !t.opened && t.failure.empty() && engine.Step(); ++i) {
  }
  engine.SetBackend(previous);

  if (!t.failure.empty()) {
    if (error) *error = "start-up stopped: " + t.failure;
    return std::nullopt;
  }
  if (!t.opened) {
    if (error) *error = "the game scene did not open within " + std::to_string(maxFrames) + " frames";
    return std::nullopt;
  }
  std::string loads;
  for (const std::string& name : StartupLoads::Names()) {
    double ms = 0;
    for (const auto& [n, v] : t.loadsMs)
      if (n == name) ms = v;
    loads += (loads.empty() ? "" : ", ") + ("\"" + name + "\": ") + Ms(ms);
  }
  return "{\"record_ms\": " + Ms(t.recordMs) + ", \"loads_ms\": {" + loads + "}, \"all_loads_ms\": " +
         Ms(t.allLoadsMs) + ", \"scene_open_ms\": " + Ms(t.sceneOpenMs) + "}";
}

}  // namespace unpark

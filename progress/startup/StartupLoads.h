#pragma once
// The six loads the start-up scene waits for, by name, and the managers it starts on the way.
// Each load is a function given a `done` and a `fail` callback; it calls one of them once, on the
// main thread. The layers that own a load plug their own in with Set; until then a default runs.
// The managers live in layers above this one, so the app layer hands them in through Hooks().
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace unpark {

using StartupDone = std::function<void()>;
// What went wrong, naming the file and the place ("config/skin.csv:4:2: expected ...").
using StartupFail = std::function<void(const std::string& problem)>;
using StartupLoad = std::function<void(StartupDone done, StartupFail fail)>;

struct StartupHooks {
  // Before the record is read.
  std::function<void()> analyticsInit;
  // The duration of the six loads, in ms, once they are all done.
  std::function<void(int64_t ms)> oneLoginTime;
  // Managers that need no loading, started in order right after the loads begin.
  std::vector<std::pair<std::string, std::function<void()>>> managers;
};

class StartupLoads {
 public:
  // "language", "tables", "maps", "templates", "models", "sounds": the order they start in.
  static const std::vector<std::string>& Names();
  // Replaces the load of that name; an empty function restores the default. An unknown name is
  // logged and ignored.
  static void Set(const std::string& name, StartupLoad load);
  // The load registered under that name (the default when none was set); empty for unknown names.
  static StartupLoad Get(const std::string& name);
  static StartupLoad Default(const std::string& name);

  static StartupHooks& Hooks();

  // The effect files the game plays, each packaged as "audio/" + name.
  static const std::vector<std::string>& SoundNames();
};

}  // namespace unpark

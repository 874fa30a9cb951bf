/*
 * Keeps the table of start-up loads that Login runs: a fixed list of names, with replacements
 * registered per World and defaults behind them. Set changes the table, and Get prefers a
 * registered load over the default. Hooks live in the World too, while the name lists are shared
 * by the whole process.
 */
#include "progress/startup/StartupLoads.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/World.h"

namespace unpark {

StartupLoad StartupLoadsDefault(const std::string& name);  // StartupLoadsDefaults.cpp

namespace {
// The loads registered in this World, by name.
struct RegisteredLoads {
  std::map<std::string, StartupLoad> loads;
};
std::map<std::string, StartupLoad>& Registered() {
  return World::Current().Get<RegisteredLoads>().loads;
}
bool Known(const std::string& name) {
  const auto& names = StartupLoads::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

const std::vector<std::string>& StartupLoads::Names() {
  // The number of names must equal Login::sumcount, or the count of finished loads never matches
  // and the game does not open.
  static const std::vector<std::string> names = {"language", "tables", "maps", "templates", "models", "sounds"};
  return names;
}

void StartupLoads::Set(const std::string& name, StartupLoad load) {
  if (!Known(name)) {
    Log::Error("StartupLoads: no start-up load is called \"" + name + "\"");
    return;
  }
  // An empty function is never stored, so Get can return any entry it finds without checking it.
  if (load) {
    Registered()[name] = std::move(load);
  } else {
    Registered().erase(name);
  }
}

StartupLoad StartupLoads::Get(const std::string& name) {
  // Returns a copy, so a later Set does not affect a load the caller already holds.
  if (auto it = Registered().find(name); it != Registered().end()) return it->second;
  return Default(name);
}

StartupLoad StartupLoads::Default(const std::string& name) {
  if (!Known(name)) return {};
  return StartupLoadsDefault(name);
}

StartupHooks& StartupLoads::Hooks() {
  return World::Current().Get<StartupHooks>();
}

const std::vector<std::string>& StartupLoads::SoundNames() {
  static const std::vector<std::string> names = {
      "car_collider", "car_run",  "click",       "get_item", "out_gate_pole", "out_horn",
      "role_collider", "slot_end", "slot_start", "win",      "get_coin",      "lv_generate",
      "gachalose",    "gachawin", "levelcoin",   "levelitem", "homeUpgrade"};
  return names;
}

}  // namespace unpark

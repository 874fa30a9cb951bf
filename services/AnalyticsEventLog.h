#pragma once
// Where analytics events go on this platform: one JSON object per line in "events.jsonl" in the
// data folder - the event name, its parameters and a time stamp. Callers pass no identifiers
// (ad units, keys, device ids): this file is plain text on the player's disk.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace unpark {

class AnalyticsEventLog {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  // Appends one line; false (logged once per process) when the file cannot be written.
  static bool Append(const std::string& eventName, const nlohmann::json& params = nlohmann::json::object());
  static std::string FilePath();
};

}  // namespace unpark

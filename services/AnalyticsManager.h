#pragma once
// Turns moments of play into named events. On this platform the attribution, social and analytics
// services are local stand-ins that are ready at once and write every event to the event log.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/MonoSingleton.h"

namespace unpark {

class AnalyticsManager : public MonoSingleton<AnalyticsManager> {
 public:
  static constexpr const char* kTypeName = "AnalyticsManager";

  // Starts the services once; when they are ready, sends "start_loading".
  void Init();
  // The fan-out to every service.
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const nlohmann::json& params);
  // Start-up's load time, once per installation: stored as `onelongtime`, saved, and sent as its
  // bucket ("onelogintime0_1000" ...).
  void OneLoginTime(int64_t ms);
  static std::string LoginTimeBucket(int64_t ms);

  bool bInited = false;
};

}  // namespace unpark

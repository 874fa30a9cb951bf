#pragma once
// Turns moments of play into named events and sends each to the attribution, social and
// analytics services at once, once the player's consent allows it. Without the stand-in services
// (desktop) every event goes straight to the events file.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/MonoSingleton.h"

namespace unpark {

class AnalyticsManager : public MonoSingleton<AnalyticsManager> {
 public:
  static constexpr const char* kTypeName = "AnalyticsManager";

  // Starts the three services once; when all three are ready, sends "start_loading".
  void Init();
  // The fan-out to every service.
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const nlohmann::json& params);

  void StarLoading() { SendEvent("start_loading"); }
  void FinishLoading() { SendEvent("finish_loading"); }
  // mode is the record's level mode, level its lv + 1; only the reported levels send.
  void StartLevel(int mode, int level);
  void FinishLevel(int mode, int level);
  void SwipeScreen();
  // Start-up's load time, once per installation: stored as `onelongtime`, saved, and sent as its
  // bucket ("onelogintime0_1000" ...).
  void OneLoginTime(int64_t ms);
  void OneGamefps(int fps);
  // A car left the lot in the player's very first level.
  void Onelvoutcar();
  static std::string LoginTimeBucket(int64_t ms);

  // Measures the frame rate for the one-time frame-rate event.
  void Update(float dt) override;

  bool bInited = false;
  int32_t _onlvoutcarcount = 1;
  float deltaTime = 0;

 private:
  int ready_ = 0;
};

}  // namespace unpark

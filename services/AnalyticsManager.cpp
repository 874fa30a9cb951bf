#include "services/AnalyticsManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/LocalEvent.h"
#include "progress/record/UserData.h"
#include "services/AnalyticsEventLog.h"

namespace unpark {

void AnalyticsManager::Init() {
  if (bInited) return;
  bInited = true;
  Log::Info("AnalyticsManager---Init--1");
  SendEvent("start_loading");
}

void AnalyticsManager::SendEvent(const std::string& eventName) { SendEvent(eventName, nlohmann::json::object()); }

void AnalyticsManager::SendEvent(const std::string& eventName, const nlohmann::json& params) {
  AnalyticsEventLog::Append(eventName, params);
}

std::string AnalyticsManager::LoginTimeBucket(int64_t ms) {
  if (ms <= 1000) return "onelogintime0_1000";
  if (ms <= 3000) return "onelogintime1001_3000";
  if (ms <= 5000) return "onelogintime3001_5000";
  if (ms <= 10000) return "onelogintime5001_10000";
  return "onelogintime10001_100000";
}

void AnalyticsManager::OneLoginTime(int64_t ms) {
  UserData* u = UserData::user.get();
  if (!u || u->onelongtime != 0) return;
  // 0 means "not reported yet", so a start-up quicker than 1 ms is stored as 1 to stay reported.
  u->onelongtime = std::max<int64_t>(ms, 1);
  LocalEvent::Send("syncdata");
  SendEvent(LoginTimeBucket(ms));
}

}  // namespace unpark

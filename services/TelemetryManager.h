#pragma once
// The analytics service with crash reporting and remote configuration. Ad revenue goes here only.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace unpark {

class TelemetryManager {
 public:
  static constexpr float kReadyDelay = 1;  // after the dependency check, before use

  static TelemetryManager& Ins();
  void Init(std::function<void()> cb);
  void LogEvent(const std::string& name);
  // One impression (total false: "Ad_Impression_Revenue" and "ad_impression") or the collected
  // total (true: "Total_Ads_Revenue_001"). adUnitName names the unit; it is never its id.
  void SentRevenue(const std::string& platform, const std::string& networkName, const std::string& adFormat,
                   const std::string& adUnitName, double revenue, bool total);
  // The consent hand-off: decides whether analytics may go out.
  void SetConsent(bool forceGrant, const std::string& purposes);

  bool isInit = false;
  bool mForceGrant = false;
  std::string mPurposes;
};

}  // namespace unpark

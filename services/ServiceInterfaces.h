#pragma once
// The outside services the game talks to, one interface each. On this platform local stand-ins
// (services/standin/) sit behind them; a phone build can put a real SDK behind the same calls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/EmAdType.h"

namespace unpark {

struct AdInfo {
  std::string networkName, adFormat, adUnitId;
  double revenue = 0;  // US dollars
};

enum class MediationEvent { Loaded, LoadFailed, Displayed, FailedToDisplay, Clicked, Hidden, RewardReceived, RevenuePaid };

class MediationService {
 public:
  virtual ~MediationService() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize(std::function<void()> inited) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual void SetAgeRestrictedUser(bool on) = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  // The banner view, at the bottom centre; it loads itself and refreshes once started.
  virtual void CreateBanner(const std::string& unit, const std::string& placement) = 0;
  virtual void StartBannerAutoRefresh(const std::string& unit) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual void SetLocalExtra(const std::string& unit, const std::string& key, const std::string& value) = 0;
  // Interstitial and rewarded ads.
  virtual void Load(EmAdType kind, const std::string& unit) = 0;
  virtual bool IsReady(EmAdType kind, const std::string& unit) = 0;
  virtual void Show(EmAdType kind, const std::string& unit, const std::string& placement) = 0;
  // Every event of every unit; code is the error code of a failure, else 0.
  std::function<void(MediationEvent, EmAdType, const AdInfo&, int code)> onEvent;
};

class BiddingService {
 public:
  virtual ~BiddingService() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void SetAdNetwork(const std::string& network) = 0;
  virtual bool IsInitialized() = 0;
  // A bid for one ad; answers with a response (ok) or an error code and message.
  virtual void Request(EmAdType kind, int width, int height, const std::string& slot,
                       std::function<void(bool ok, int code, const std::string& message)> answer) = 0;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus s);

struct ConsentError {
  int code = 0;
  std::string message;
};

struct ConsentRequest {
  bool underAgeOfConsent = false;
  std::vector<std::string> testDeviceIds;
  bool debugGeographyEea = false;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void RequestUpdate(const ConsentRequest& request, std::function<void(std::optional<ConsentError>)> done) = 0;
  virtual void Reset() = 0;
  virtual void LoadAndShowIfRequired(std::function<void(std::optional<ConsentError>)> dismissed) = 0;
  virtual bool CanRequestAds() = 0;
  virtual ConsentStatus Status() = 0;
  // One "0"/"1" character per purpose, purpose 1 first; empty when none is stored.
  virtual std::string PurposeConsents() = 0;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Init(const std::string& devKey) = 0;
  virtual void Start() = 0;
  virtual void LogEvent(const std::string& name, const nlohmann::json& values) = 0;
};

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual bool IsInitialized() = 0;
  virtual void Init(std::function<void(bool initialized)> done) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogEvent(const std::string& name) = 0;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Answers "available" or the name of what is missing, off the caller's frame.
  virtual void CheckDependencies(std::function<void(const std::string& status)> done) = 0;
  virtual void LogEvent(const std::string& name, const nlohmann::json& params) = 0;
};

enum class FetchTask { Completed, Failed, Cancelled };
enum class FetchStatus { Success, Failure, Throttled, Pending };

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  virtual void Fetch(int cacheSeconds, std::function<void(FetchTask)> done) = 0;
  virtual FetchStatus LastFetchStatus() = 0;
  virtual bool Activate() = 0;
  virtual std::vector<std::string> Keys() = 0;
  virtual std::string Value(const std::string& key) = 0;
};

}  // namespace unpark

// The analytics service with its remote configuration. Its events are what the events file holds.
#include <map>

#include "engine/Clock.h"
#include "services/AnalyticsEventLog.h"
#include "services/Services.h"
#include "services/standin/StandIns.h"

namespace unpark {
namespace {

// Records each call and appends each event to the event log. The dependency answer comes from the
// script.
class AnalyticsStandIn : public AnalyticsService {
 public:
  void CheckDependencies(std::function<void(const std::string&)> done) override {
    Services::Call("analytics", "CheckDependencies");
    std::string status = Services::Cur().script.analyticsAvailable ? "available" : "unavailable";
    // On a later frame; TelemetryManager takes the answer to the main thread either way.
    StandIns::After(0, [done, status] { done(status); });
  }
  void LogEvent(const std::string& name, const nlohmann::json& params) override {
    Services::Call("analytics", "LogEvent", {{"name", name}, {"params", params}});
    AnalyticsEventLog::Append(name, params);
  }
};

// Keeps two sets of values: Fetch fills fetched_, and Activate copies it to active_, the only set
// Keys and Value read. A fetch alone therefore changes nothing a reader sees.
class RemoteConfigStandIn : public RemoteConfigService {
 public:
  void Fetch(int cacheSeconds, std::function<void(FetchTask)> done) override {
    Services::Call("remote", "Fetch", {{"cacheSeconds", cacheSeconds}});
    // The age is compared in milliseconds: 3600 seconds become 3,600,000, so a fetch 59 minutes
    // after a good one is answered from the cache and one 61 minutes after asks again. The product
    // is 64-bit, so a long cache age does not overflow an int.
    int64_t now = Clock::NowMs();
    // Values younger than the cache age come back without asking the network.
    if (fetchedAt_ && now - *fetchedAt_ < int64_t(cacheSeconds) * 1000) {
      status_ = FetchStatus::Success;
      StandIns::After(0, [done] { done(FetchTask::Completed); });
      return;
    }
    const std::string& r = Services::Cur().script.fetchResult;
    FetchTask task = FetchTask::Completed;
    if (!Services::NetworkOn() || r == "failure") {
      status_ = FetchStatus::Failure;
      task = FetchTask::Failed;
    } else if (r == "throttled") {
      status_ = FetchStatus::Throttled;
      task = FetchTask::Failed;
    } else if (r == "pending") {
      // The task stays Completed here while the status says Pending, which TuningManager reports
      // as a failure.
      status_ = FetchStatus::Pending;
    } else if (r == "cancelled") {
      status_ = FetchStatus::Pending;
      task = FetchTask::Cancelled;
    } else {
      status_ = FetchStatus::Success;
      fetched_ = Services::Cur().script.remoteValues;
      // Set on success alone, so a failed, throttled or cancelled fetch does not start the cache
      // period and the next call tries again.
      fetchedAt_ = now;
    }
    // status_ is already set by now; only the answer waits.
    StandIns::After(0.2f, [done, task] { done(task); });
  }
  FetchStatus LastFetchStatus() override { return status_; }
  bool Activate() override {
    Services::Call("remote", "Activate");
    // Compared before the copy, so activating the same values twice returns false the second time.
    bool changed = active_ != fetched_;
    active_ = fetched_;
    return changed;
  }
  std::vector<std::string> Keys() override {
    std::vector<std::string> keys;
    for (const auto& [k, v] : active_) keys.push_back(k);
    return keys;
  }
  // An unknown key gives an empty string, the same as a key whose value is empty.
  std::string Value(const std::string& key) override {
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
  }

 private:
  std::map<std::string, std::string> fetched_, active_;
  std::optional<int64_t> fetchedAt_;
  FetchStatus status_ = FetchStatus::Pending;
};

}  // namespace

std::unique_ptr<AnalyticsService> StandIns::MakeAnalytics() { return std::make_unique<AnalyticsStandIn>(); }
std::unique_ptr<RemoteConfigService> StandIns::MakeRemoteConfig() { return std::make_unique<RemoteConfigStandIn>(); }

}  // namespace unpark

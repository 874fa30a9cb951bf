/*
 * Brings up analytics, then remote configuration, and sends events and ad revenue. Init asks for
 * the dependency check, returns to the main thread, waits kReadyDelay and ends in Ready, which
 * sets isInit and starts the remote fetch. Both LogEvent and SentRevenue send nothing until isInit
 * is set; revenue also passes through AnalyticsConsentGate, which SetConsent decides.
 */
#include "services/TelemetryManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Dispatcher.h"
#include "framework/UIBase.h"
#include "services/AnalyticsConsentGate.h"
#include "services/Services.h"
#include "services/TuningManager.h"

namespace unpark {

TelemetryManager& TelemetryManager::Ins() { return World::Current().Get<TelemetryManager>(); }

namespace {
// A second after the dependency check, on the main thread.
void Ready(const std::function<void()>& cb, const std::string& status) {
  TelemetryManager& t = TelemetryManager::Ins();
  // A second answer stops here as well, so the callback and the remote fetch run for the first
  // good one only.
  if (status != "available" || t.isInit) {
    Log::Info("TelemetryManager---Init dependencies: " + status);
    return;
  }
  // Set ahead of cb, which may log events straight away.
  t.isInit = true;
  if (cb) cb();
  Log::Info("TelemetryManager---Init crash reports: uncaught exceptions fatal");
  TuningManager::Ins().Init();
  TuningManager::Ins().FetchData([](bool ok) { Log::Info(std::string("TelemetryManager---FetchData ") + (ok ? "ok" : "failed")); });
}
}  // namespace

void TelemetryManager::Init(std::function<void()> cb) {
  AnalyticsService* a = Services::Cur().analytics.get();
  if (!a) return;  // no service on this platform
  // Taken on the calling thread, before the check can answer from another one.
  std::shared_ptr<MainQueue> home = Dispatcher::Home();
  a->CheckDependencies([home, cb](const std::string& status) {
    // The check may answer on another thread: what follows runs on the main thread.
    Dispatcher::QueueOn(home, [cb, status] { UIBase::AddTimeOnce([cb, status] { Ready(cb, status); }, kReadyDelay); });
  });
}

void TelemetryManager::LogEvent(const std::string& name) {
  if (!isInit) return;
  if (AnalyticsService* a = Services::Cur().analytics.get()) a->LogEvent(name, nlohmann::json::object());
}

void TelemetryManager::SentRevenue(const std::string& platform, const std::string& networkName,
                                   const std::string& adFormat, const std::string& adUnitName, double revenue,
                                   bool total) {
  // Captures copies of the arguments, so the closure can outlive the caller's strings. Readiness
  // and the service are looked up when it runs, not when it is handed over.
  AnalyticsConsentGate::Deliver([=] {
    TelemetryManager& t = TelemetryManager::Ins();
    AnalyticsService* a = Services::Cur().analytics.get();
    if (!t.isInit || !a) return;
    nlohmann::json p = nlohmann::json::object();
    p["ad_platform"] = platform;
    p["ad_source"] = networkName;
    p["ad_format"] = adFormat;
    p["ad_unit_name"] = adUnitName;
    p["value"] = revenue;
    p["currency"] = "USD";
    if (total) {
      a->LogEvent("Total_Ads_Revenue_001", p);
    } else {
      // Both events carry the same value for one impression, so adding them together would count
      // it twice.
      a->LogEvent("Ad_Impression_Revenue", p);
      a->LogEvent("ad_impression", p);
    }
  });
}

void TelemetryManager::SetConsent(bool forceGrant, const std::string& purposes) {
  mForceGrant = forceGrant;
  mPurposes = purposes;
  // Without forceGrant only the first character counts: "10" grants, while "01" and an empty
  // string do not.
  AnalyticsConsentGate::Decide(forceGrant || (!purposes.empty() && purposes[0] == '1'));
}

}  // namespace unpark

/*
 * Fetches remote values and copies the listed ones into the stored preferences. FetchData keeps
 * the callback and starts the fetch; FetchComplete activates the result, stores the values and
 * reports success or failure. StringValue reads only the preferences, so it works before any fetch
 * and after a failed one.
 */
#include "services/TuningManager.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "services/Services.h"

namespace unpark {

// FetchComplete stores a key only if it is listed here, so a new setting must be added before
// StringValue can find its fetched value.
const std::vector<std::string>& TuningManager::KeysRead() {
  static const std::vector<std::string> keys = {"CMP_SWITCH_GP", "CMP_RESET_RULE_GP", "CMP_TEST_DEVICES_GP"};
  return keys;
}

TuningManager& TuningManager::Ins() { return World::Current().Get<TuningManager>(); }

void TuningManager::Init() { Log::Info("TuningManager---Init"); }

std::string TuningManager::StringValue(const std::string& key) { return Prefs::GetString(kPrefix + key); }

void TuningManager::FetchData(std::function<void(bool)> callback) {
  RemoteConfigService* rc = Services::Cur().remote.get();
  if (!rc) {
    if (callback) callback(false);
    return;
  }
  fetchCallback = std::move(callback);
  Log::Info("TuningManager---FetchData cache " + std::to_string(kCacheSeconds / 3600) + " h");
  // The closure captures nothing; the waiting callback is found again through fetchCallback.
  rc->Fetch(kCacheSeconds, [](FetchTask task) { TuningManager::Ins().FetchComplete(task); });
}

void TuningManager::FetchComplete(FetchTask task) {
  RemoteConfigService* rc = Services::Cur().remote.get();
  if (!rc) return;
  if (task == FetchTask::Cancelled) Log::Info(" Fetch canceled.");
  else if (task == FetchTask::Failed) Log::Info(" Fetch encountered an error.");
  else Log::Info(" Fetch completed successfully!");
  // Moved out before it is called, so a callback that starts another FetchData does not have its
  // new callback wiped.
  auto done = std::move(fetchCallback);
  fetchCallback = nullptr;
  // The status decides the outcome, not the task: a task that completed with the status still
  // Pending reports false.
  switch (rc->LastFetchStatus()) {
    case FetchStatus::Success: {
      bool activated = rc->Activate();
      Log::Info("Fetch time " + std::to_string(Clock::NowMs()) + " , ActivateFetched = " + (activated ? "True" : "False"));
      // Only the keys the game reads are kept, under their prefix; values are not logged (the
      // test-device list is one).
      for (const std::string& key : rc->Keys()) {
        const auto& read = KeysRead();
        if (std::find(read.begin(), read.end(), key) == read.end()) continue;
        Prefs::SetString(kPrefix + key, rc->Value(key));
        Log::Info("TuningManager---key " + key);
      }
      // Called after the loop, so the callback already reads the new values. A key missing from
      // this fetch keeps its earlier stored value.
      if (done) done(true);
      return;
    }
    case FetchStatus::Throttled: Log::Info(" Fetch throttled until later"); break;
    case FetchStatus::Failure: Log::Info(" Fetch failed for unknown reason"); break;
    case FetchStatus::Pending: Log::Info(" Latest Fetch call still pending."); break;
  }
  if (done) done(false);
}

}  // namespace unpark

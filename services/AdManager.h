#pragma once
// The one entry point for ads. Screens ask for an ad with RunAd and get the reward only in its
// callback. On a desktop without the stand-in services there are no ads: the reward is given at
// once. With them (--services), banner, interstitials under the pacing clock and rewarded ads
// with their waiting lock run over the stand-in mediation service.
#include <functional>
#include <memory>
#include <optional>

#include "framework/EmAdType.h"
#include "framework/MonoSingleton.h"
#include "services/AdBase.h"

namespace unpark {

class AdManager : public MonoSingleton<AdManager> {
 public:
  static constexpr const char* kTypeName = "AdManager";
  static constexpr float kInterstitialClock = 40;  // counted seconds before an interstitial may show
  static constexpr float kClockAfterRewarded = 20;  // so the next interstitial waits 20 counted seconds
  static constexpr float kInitAdDelay = 1;
  static constexpr float kLockTime = 1;     // the "adlock" touch lock after a show, and before the waiting text
  static constexpr float kWaitingText = 5;  // the waiting text's time; the request times out when it ends
  static constexpr const char* kAdLock = "adlock";

  // True off the phone platforms; phone builds (and tests of the phone rules) set it false. The
  // stand-in services count as a phone.
  static bool s_desktop;

  // At start-up: a player who has progressed gets ads set up a second later; a new player only
  // after the first level's result.
  void Init();
  void InitAd();
  void Load(EmAdType type);
  void Show(EmAdType type);
  void Hide(EmAdType type);
  void SetMuted(bool muted);
  // funCl: the ad closed (for a rewarded ad: only when the service reported the reward for that
  // show); funTimeout: the ad could not be had (no load in 6 s, failed to show, no backend yet,
  // consent does not allow ads); funNotnetwork: the device is offline. Any of them may be empty.
  // One request at a time: a request while another is open is refused.
  void RunAd(EmAdType type, std::function<void()> funCl = {}, std::function<void()> funTimeout = {},
             std::function<void()> funNotnetwork = {});

  bool bInitAd = false;  // InitAd ran
  bool HasBackend() const { return ad != nullptr; }
  // Whether a request is open (waiting or showing).
  bool Busy() const { return pending_.has_value(); }
  std::unique_ptr<AdBase> ad;

 private:
  struct Request {
    int64_t id = 0;
    EmAdType type = EmAdType::REWARD;
    std::function<void()> funCl, funTimeout;
    bool waiting = false, bLoaded = false, btimeout = false;
  };
  bool Desktop() const;
  void _ShowFor(int64_t id);
  void _Loaded(int64_t id);
  void _Timeout(int64_t id);
  void _Closed(int64_t id, bool rewarded);
  void _Failed(int64_t id);
  void _LockFor(float seconds);
  void _NotLoaded(std::function<void()> funTimeout);
  std::optional<Request> pending_;
  int64_t nextId_ = 0;
};

}  // namespace unpark

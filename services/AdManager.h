#pragma once
// The one entry point for ads. Screens ask for an ad with RunAd and get the reward only in its
// callback. On a desktop there are no ads: the reward is given at once.
#include <functional>

#include "framework/EmAdType.h"
#include "framework/MonoSingleton.h"

namespace unpark {

class AdManager : public MonoSingleton<AdManager> {
 public:
  static constexpr const char* kTypeName = "AdManager";
  static constexpr float kInterstitialClock = 40;  // counted seconds before an interstitial may show
  static constexpr float kInitAdDelay = 1;

  // True off the phone platforms; phone builds (and tests of the phone rules) set it false.
  static bool s_desktop;

  // At start-up: a player who has progressed gets ads set up a second later; a new player only
  // after the first level's result.
  void Init();
  void InitAd();
  // funCl: the ad closed (for a rewarded ad, the reward); funTimeout: a rewarded ad did not load
  // in time; funNotnetwork: the device is offline. Any of them may be empty.
  void RunAd(EmAdType type, std::function<void()> funCl = {}, std::function<void()> funTimeout = {},
             std::function<void()> funNotnetwork = {});

  bool bInitAd = false;  // InitAd ran
  bool HasBackend() const { return false; }  // the mediation stand-in is not built yet
};

}  // namespace unpark

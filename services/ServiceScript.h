#pragma once
// What the stand-in services do, as a tester writes it (--services FILE, or services.json in the
// data folder). Every part may be left out; the defaults are a friendly world: network on, every
// ad fills after half a second and a rewarded ad rewards, consent granted, no remote values.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/EmAdType.h"

namespace unpark {

struct AdLoadOutcome {
  enum class Kind { Fill, NoFill, Never } kind = Kind::Fill;
  float after = 0.5f;  // seconds until the service answers
};

struct AdShowOutcome {
  enum class Kind { Reward, Dismiss, FailToDisplay } kind = Kind::Reward;
  float hiddenAfter = 1;  // seconds the ad stays on screen
};

struct AdKindScript {
  // Taken in turn; the last one repeats once the list is used up.
  std::vector<AdLoadOutcome> loads;
  std::vector<AdShowOutcome> shows;
  double revenue = 0;  // US dollars per impression
  std::string network = "standin";
};

struct ServiceScript {
  AdKindScript banner, interstitial, rewarded;
  // From `at` seconds on, the network is `on`; before the first entry it is on.
  std::vector<std::pair<float, bool>> network;
  bool biddingFails = false;
  // The consent form's answer: "granted", "denied", "error", or "ask" (our own window asks the player).
  std::string consentAnswer = "granted";
  bool consentUpdateFails = false;
  bool consentRequired = true;  // the player is where consent is asked for
  std::map<std::string, std::string> remoteValues;
  std::string fetchResult = "success";  // success, failure, throttled, pending, cancelled
  bool analyticsAvailable = true;
  bool socialInitializes = true;
  // The tester's player: at the start of these ordinary levels (counted from 1) it presses the
  // in-level skip button, `skipAfter` seconds in, which asks for a rewarded ad.
  std::vector<int> skipByAdLevels;
  float skipAfter = 0.5f;

  const AdKindScript& Of(EmAdType kind) const;
  bool NetworkOnAt(float seconds) const;

  // nullopt and *error naming the source and the field when the text does not fit.
  static std::optional<ServiceScript> Parse(const std::string& text, const std::string& source, std::string* error);
};

}  // namespace unpark

#include "services/standin/StandIns.h"

#include <algorithm>

#include "framework/UIBase.h"
#include "services/Services.h"

namespace unpark {

const char* ConsentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

namespace StandIns {

void After(float seconds, std::function<void()> fn) {
  // A timer belongs to this World's window manager, so the stand-ins' answers die with the World.
  // A zero-time frame timer would also run at once, inside the caller: an answer always comes on
  // a later frame.
  UIBase::AddTimeOnce(std::move(fn), std::max(seconds, 0.001f));
}

void Install(Services& s) {
  s.mediation = MakeMediation();
  s.bidding = MakeBidding();
  s.consent = MakeConsent();
  s.attribution = MakeAttribution();
  s.social = MakeSocial();
  s.analytics = MakeAnalytics();
  s.remote = MakeRemoteConfig();
}

}  // namespace StandIns
}  // namespace unpark

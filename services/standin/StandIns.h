#pragma once
// The local stand-ins for the outside services: each answers as the tester's script says, on
// frame timers, and writes every call it receives to the call log.
#include <functional>
#include <memory>

#include "services/ServiceInterfaces.h"

namespace unpark {

struct Services;

namespace StandIns {
void Install(Services& s);
// Runs fn `seconds` later on the frame clock (the next frame for 0).
void After(float seconds, std::function<void()> fn);

std::unique_ptr<MediationService> MakeMediation();
std::unique_ptr<BiddingService> MakeBidding();
std::unique_ptr<ConsentService> MakeConsent();
std::unique_ptr<AttributionService> MakeAttribution();
std::unique_ptr<SocialService> MakeSocial();
std::unique_ptr<AnalyticsService> MakeAnalytics();
std::unique_ptr<RemoteConfigService> MakeRemoteConfig();
}  // namespace StandIns

}  // namespace unpark

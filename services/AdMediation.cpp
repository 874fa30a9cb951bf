/*
 * Runs the life cycle of ads on top of a bidding service and a mediation service, both reached
 * through Services::Cur(). Init waits for the consent answer, _OnConsent starts the services, and
 * Load then asks for an ad, with a bid ahead of a banner and of the first request of each
 * full-screen kind. What the mediation service reports comes back through OnEvent, which runs the
 * stored callbacks, schedules retries and books revenue. Show keeps one set of callbacks and the
 * kind they belong to, so one full-screen ad is tracked at a time. Asynchronous callbacks hold no
 * pointer to the backend; those that need it call Live().
 */
#include "services/AdMediation.h"

#include "engine/Log.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"
#include "services/AdManager.h"
#include "services/CMPManager.h"
#include "services/Services.h"
#include "services/TelemetryManager.h"

namespace unpark {
namespace {

constexpr const char* kBannerPlacement = "MY_BANNER_PLACEMENT";
constexpr const char* kInterstitialPlacement = "YOUR_INTERSTITIAL_PLACEMENT";
constexpr const char* kRewardedPlacement = "YOUR_REWARDED_AD_PLACEMENT";
constexpr const char* kBidResponseKey = "bidding_response";
constexpr const char* kBidErrorKey = "bidding_error";

// The backend as it lives now: a timer or a service answer that outlived it finds none.
AdMediation* Live() {
  // The cast gives null when the manager holds another kind of backend, so callers need just one
  // null check.
  AdManager* m = AdManager::Existing();
  return m ? dynamic_cast<AdMediation*>(m->ad.get()) : nullptr;
}

// Timers are filed under the AdManager and not under this backend, which is why a retry has to ask
// Live() when it fires.
Owner TimerOwner() { return Owner(AdManager::Existing()); }

// Schedules one request after kRetryDelay. The timer of the same name is removed first, so several
// failures in a row leave one pending retry and restart its delay.
void Retry(const char* name, void (AdMediation::*request)()) {
  Owner o = TimerOwner();
  UIBase::DelTime(o, name);
  UIBase::AddTimeOnce([request] {
    if (AdMediation* a = Live()) (a->*request)();
  }, AdMediation::kRetryDelay, o, name);
}

Services& S() { return Services::Cur(); }

// A unit is named by its kind in revenue reports: its id stays out of the events.
const char* UnitName(EmAdType kind) {
  switch (kind) {
    case EmAdType::BANNER: return "banner";
    case EmAdType::INTERSTITIAI: return "interstitial";
    case EmAdType::REWARD: break;
  }
  return "rewarded";
}

}  // namespace

void AdMediation::Init(std::function<void()> initedCb) {
  initedCb_ = std::move(initedCb);
  CMPManager* cmp = CMPManager::Ins();
  // Subscribed before cmp->Init(), because Init can answer before it returns, for instance when
  // the consent switch is off and the network is on. The listener stays in the list and may be
  // called again when the consent check is repeated.
  cmp->OnComplected.push_back([](bool canRequestAds) {
    if (AdMediation* a = Live()) a->_OnConsent(canRequestAds);
  });
  cmp->Init();
}

void AdMediation::_OnConsent(bool canRequestAds) {
  // Stored ahead of the early returns: the request, show and readiness checks read this flag, so
  // it must follow the latest answer even when nothing can be started.
  adsAllowed = canRequestAds;
  Services& s = S();
  if (!s.mediation || !s.bidding) return;
  if (!canRequestAds) {
    // Nothing is started, requested or shown while consent does not allow it.
    Log::Info("AdMediation---consent does not allow ads");
    return;
  }
  // A repeated positive answer only passes the consent on; the services must not be initialized
  // twice.
  if (servicesStarted) {
    s.mediation->SetHasUserConsent(true);
    return;
  }
  servicesStarted = true;
  s.bidding->Initialize(s.settings.biddingAppId);
  s.bidding->SetAdNetwork("mediation");
  s.mediation->SetSdkKey(s.settings.mediationKey);
  // Runs when the mediation service is up. The event handler is set before initedCb_, so that
  // loads begun from that callback can already report their results.
  s.mediation->Initialize([] {
    AdMediation* a = Live();
    Services& s = S();
    if (!a || !s.mediation) return;
    s.mediation->onEvent = [](MediationEvent e, EmAdType kind, const AdInfo& info, int code) {
      if (AdMediation* a = Live()) a->OnEvent(e, kind, info, code);
    };
    s.mediation->SetAgeRestrictedUser(true);
    // Read now and not captured at the start, since the consent answer may have changed while the
    // service was initializing.
    s.mediation->SetHasUserConsent(a->adsAllowed);
    a->bInited = true;
    if (a->initedCb_) a->initedCb_();
  });
  s.mediation->SetMuted(true);
}

bool AdMediation::IsBiddingInitialized() { return S().bidding && S().bidding->IsInitialized(); }

void AdMediation::Load(EmAdType type, std::function<void()> loadedCb) {
  // A refused load drops loadedCb without calling it. An accepted one replaces the callback still
  // waiting for that kind.
  if (!IsBiddingInitialized() || !adsAllowed) return;
  switch (type) {
    case EmAdType::BANNER:
      loadedCbBanner = std::move(loadedCb);
      return RequestBanner();
    case EmAdType::INTERSTITIAI:
      loadedCbInterstitial = std::move(loadedCb);
      return RequestInterstitial();
    case EmAdType::REWARD:
      loadedCbrewardedVideo = std::move(loadedCb);
      return RequestRewardedVideo();
  }
}

// Asks for a bid and attaches its outcome to the ad unit, as a response or as an error code. The
// follow-up step runs in both cases, so a failed bid does not stop the ad from loading. It is
// skipped only when the mediation service is gone by then.
void AdMediation::_Bid(EmAdType kind, int w, int h, const std::string& slot, const std::string& unit, const char* step,
                       std::function<void()> then) {
  std::string stepName = step;
  S().bidding->Request(kind, w, h, slot, [unit, stepName, then](bool ok, int code, const std::string& message) {
    Services& s = S();
    if (!s.mediation) return;
    if (ok) {
      Log::Info(stepName + " onSuccess");
      s.mediation->SetLocalExtra(unit, kBidResponseKey, "response");
    } else {
      Log::Info(stepName + " onFailedWithError:" + std::to_string(code) + " " + message);
      s.mediation->SetLocalExtra(unit, kBidErrorKey, std::to_string(code));
    }
    then();
  });
}

void AdMediation::RequestBanner() {
  // Once a banner has loaded, later requests have nothing to do: the auto-refresh started in
  // CreateBannerAd keeps it going.
  if (bLoadedBanner || !adsAllowed) return;
  Log::Info("RequestBanner-----0");
  _Bid(EmAdType::BANNER, 320, 50, S().settings.bannerSlot50, S().settings.bannerUnitId, "bannerAdRequest", [] {
    if (AdMediation* a = Live()) a->CreateBannerAd();
  });
}

void AdMediation::CreateBannerAd() {
  // A retry after a failed banner bids again and ends here, as the unit already exists and its
  // auto-refresh has been started.
  if (bCreatedBanner) return;
  bCreatedBanner = true;
  S().mediation->CreateBanner(S().settings.bannerUnitId, kBannerPlacement);
  S().mediation->StartBannerAutoRefresh(S().settings.bannerUnitId);
}

void AdMediation::RequestInterstitial() {
  // This request takes the place of a pending retry, so the timer goes first, even if consent then
  // stops the request.
  UIBase::DelTime(TimerOwner(), "interstitial_failed");
  if (!adsAllowed) return;
  Log::Info("RequestInterstitial------0");
  const std::string unit = S().settings.interstitialUnitId;
  auto load = [unit] {
    if (S().mediation) S().mediation->Load(EmAdType::INTERSTITIAI, unit);
  };
  // Only the first request goes through bidding. The flag falls before the bid is answered, so a
  // failed bid is not repeated: if the first load fails, the retry 20 s later calls load()
  // directly.
  if (!isFirstInterstitialRequest) return load();
  isFirstInterstitialRequest = false;
  _Bid(EmAdType::INTERSTITIAI, 0, 0, S().settings.interstitialSlot, unit, "RequestInterstitial------1", load);
}

void AdMediation::RequestRewardedVideo() {
  Log::Info("RequestRewardedVideo------0");
  UIBase::DelTime(TimerOwner(), "rewardedAd_failed");
  if (!adsAllowed) return;
  const std::string unit = S().settings.rewardedUnitId;
  auto load = [unit] {
    if (S().mediation) S().mediation->Load(EmAdType::REWARD, unit);
  };
  // Same rule as for interstitials, with a flag of its own, so each kind gets one bid.
  if (!isFirstRewardedVideoRequest) return load();
  isFirstRewardedVideoRequest = false;
  _Bid(EmAdType::REWARD, 320, 480, S().settings.rewardedSlot, unit, "RequestRewardedVideo------1", load);
}

void AdMediation::Show(EmAdType type, std::function<void()> show, std::function<void(bool)> close,
                       std::function<void()> fail) {
  // The refusal answers through the fail argument alone. The callbacks of an ad already on screen
  // stay as they are.
  if (!IsBiddingInitialized() || !adsAllowed || type == EmAdType::BANNER) {
    if (fail) fail();
    return;
  }
  // The callbacks and the kind must be in place before the ad is asked for, because _FailedToShow,
  // reached at once when no ad is ready, reads them.
  showCb = std::move(show);
  closeCb = std::move(close);
  failCb = std::move(fail);
  showing = type;
  // A reward from an earlier ad must not count for this one.
  rewardedThisShow = false;
  if (type == EmAdType::REWARD) ShowRewardedAd();
  else ShowInterstitial();
}

void AdMediation::ShowInterstitial() {
  const std::string& unit = S().settings.interstitialUnitId;
  if (!S().mediation->IsReady(EmAdType::INTERSTITIAI, unit)) return _FailedToShow();
  // The show callback runs before the service is asked to display, so a FailedToDisplay event can
  // still follow it and run the fail callback too. A moved-from std::function has an unspecified
  // state, hence the explicit reset on the next line.
  if (auto f = std::move(showCb)) f();
  showCb = nullptr;
  S().mediation->Show(EmAdType::INTERSTITIAI, unit, kInterstitialPlacement);
}

void AdMediation::ShowRewardedAd() {
  const std::string& unit = S().settings.rewardedUnitId;
  if (!S().mediation->IsReady(EmAdType::REWARD, unit)) return _FailedToShow();
  if (auto f = std::move(showCb)) f();
  showCb = nullptr;
  S().mediation->Show(EmAdType::REWARD, unit, kRewardedPlacement);
}

void AdMediation::Hide(EmAdType type) {
  // HideBanner needs a unit that CreateBannerAd has made; other kinds are ignored.
  if (type == EmAdType::BANNER && S().mediation && bCreatedBanner) S().mediation->HideBanner(S().settings.bannerUnitId);
}

void AdMediation::SetMuted(bool muted) {
  if (IsBiddingInitialized() && S().mediation) S().mediation->SetMuted(muted);
}

bool AdMediation::IsReady(EmAdType type) {
  // Banners report false here because they are shown from OnEvent and not through Show.
  if (!IsBiddingInitialized() || !adsAllowed || type == EmAdType::BANNER || !S().mediation) return false;
  const ServiceSettings& st = S().settings;
  return S().mediation->IsReady(type, type == EmAdType::REWARD ? st.rewardedUnitId : st.interstitialUnitId);
}

void AdMediation::_Closed(bool rewarded) {
  // The fields are emptied before the callback runs, so a callback that starts the next Show does
  // not have its new callbacks wiped. It also means a second Hidden event finds nothing to call.
  auto close = std::move(closeCb);
  closeCb = nullptr;
  failCb = nullptr;
  if (close) close(rewarded);
}

void AdMediation::_FailedToShow() {
  // Same order as in _Closed: take the callback, clear all three, then call it.
  auto fail = std::move(failCb);
  closeCb = nullptr;
  failCb = nullptr;
  showCb = nullptr;
  if (fail) fail();
}

void AdMediation::OnEvent(MediationEvent e, EmAdType kind, const AdInfo& info, int code) {
  // Revenue is booked the same way for every kind and leaves the load and show state alone.
  if (e == MediationEvent::RevenuePaid) return SentRevenue(info, kind);
  switch (kind) {
    case EmAdType::BANNER:
      if (e == MediationEvent::Loaded) {
        Log::Info("banner load success");
        bLoadedBanner = true;
        // Runs for the first load only; loads that follow from the auto-refresh find it empty.
        if (auto f = std::move(loadedCbBanner)) f();
        loadedCbBanner = nullptr;
        S().mediation->ShowBanner(S().settings.bannerUnitId);
      } else if (e == MediationEvent::LoadFailed) {
        Log::Info("banner load failed");
        Retry("banner_failed", &AdMediation::RequestBanner);
      }
      return;
    case EmAdType::INTERSTITIAI:
      if (e == MediationEvent::Loaded) {
        // IsReady also checks consent. If it says no, the callback is kept for the next Loaded
        // event.
        if (IsReady(kind)) {
          if (auto f = std::move(loadedCbInterstitial)) f();
          loadedCbInterstitial = nullptr;
        }
      } else if (e == MediationEvent::LoadFailed || e == MediationEvent::FailedToDisplay) {
        // A failed load concerns an ad in the background, so only a failed display reports to the
        // caller of Show. Both lead to a retry.
        if (e == MediationEvent::FailedToDisplay && showing == kind) _FailedToShow();
        Retry("interstitial_failed", &AdMediation::RequestInterstitial);
      } else if (e == MediationEvent::Hidden) {
        if (showing == kind) _Closed(false);
        RequestInterstitial();
      }
      return;
    case EmAdType::REWARD:
      if (e == MediationEvent::Loaded) {
        if (auto f = std::move(loadedCbrewardedVideo)) f();
        loadedCbrewardedVideo = nullptr;
      } else if (e == MediationEvent::LoadFailed || e == MediationEvent::FailedToDisplay) {
        if (e == MediationEvent::FailedToDisplay) {
          Log::Info("Rewarded ad failed to display with error code: " + std::to_string(code));
          if (showing == kind) _FailedToShow();
        }
        Retry("rewardedAd_failed", &AdMediation::RequestRewardedVideo);
      } else if (e == MediationEvent::RewardReceived) {
        Log::Info("HERE:Rewarded ad received reward");
        // Only noted here. The caller hears of the reward when the ad is hidden, through the bool
        // of its close callback.
        if (showing == kind) rewardedThisShow = true;
      } else if (e == MediationEvent::Hidden) {
        Log::Info("Rewarded ad dismissed");
        // Worked out before the flag is reset, which in turn comes before the callback, since that
        // may start another show.
        bool rewarded = showing == kind && rewardedThisShow;
        rewardedThisShow = false;
        if (showing == kind) _Closed(rewarded);
        RequestRewardedVideo();
      }
      return;
  }
  (void)info;
}

void AdMediation::SentRevenue(const AdInfo& adInfo, EmAdType kind) {
  const std::string& platform = S().settings.mediationPlatform;
  TelemetryManager& t = TelemetryManager::Ins();
  // The last argument tells the two reports apart: false for a single impression, true for the
  // running total below.
  t.SentRevenue(platform, adInfo.networkName, adInfo.adFormat, UnitName(kind), adInfo.revenue, false);
  UserData* u = UserData::user.get();
  if (!u) return;
  u->totalAdRevenue += adInfo.revenue;
  // A sum of three 0.004s must count as a cent, whatever the rounding of the additions.
  if (u->totalAdRevenue >= kTotalRevenueStep - 1e-9) {
    // The whole total is sent, not just one cent: 0.007 and then 0.006 report 0.013, and counting
    // starts again from 0.
    t.SentRevenue(platform, adInfo.networkName, adInfo.adFormat, UnitName(kind), u->totalAdRevenue, true);
    u->totalAdRevenue = 0;
  }
  // Sent in either case, because the stored total has changed whether or not it was reported.
  LocalEvent::Send("syncdata");
}

}  // namespace unpark

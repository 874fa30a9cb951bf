#pragma once
// The ad backend over the mediation service and its header-bidding add-on. It starts them only
// once the consent flow has completed and allows ads, tells the mediation service the player's
// real choice, reloads after use or failure (20 s retries), and reports each ad's revenue.
#include <functional>
#include <optional>
#include <string>

#include "services/AdBase.h"
#include "services/ServiceInterfaces.h"

namespace unpark {

class AdMediation : public AdBase {
 public:
  static constexpr float kRetryDelay = 20;
  static constexpr double kTotalRevenueStep = 0.01;

  void Init(std::function<void()> initedCb) override;
  void Load(EmAdType type, std::function<void()> loadedCb) override;
  void Show(EmAdType type, std::function<void()> showCb, std::function<void(bool)> closeCb,
            std::function<void()> failCb) override;
  void Hide(EmAdType type) override;
  void SetMuted(bool muted) override;
  bool IsReady(EmAdType type) override;
  bool CanServe() override { return adsAllowed && bInited; }

  bool IsBiddingInitialized();
  void CreateBannerAd();
  void RequestBanner();
  void RequestInterstitial();
  void ShowInterstitial();
  void RequestRewardedVideo();
  void ShowRewardedAd();
  // Revenue of one impression: reported, and added to the running total that is reported each
  // time it reaches a cent.
  void SentRevenue(const AdInfo& adInfo, EmAdType kind);
  void OnEvent(MediationEvent e, EmAdType kind, const AdInfo& info, int code);

  bool isFirstInterstitialRequest = true, isFirstRewardedVideoRequest = true;
  bool bCreatedBanner = false, bLoadedBanner = false, bInited = false;
  bool servicesStarted = false;
  bool adsAllowed = false;  // the last consent answer allows ads
  std::function<void()> loadedCbBanner, loadedCbInterstitial, loadedCbrewardedVideo;
  std::function<void()> showCb;
  std::function<void(bool)> closeCb;
  std::function<void()> failCb;
  EmAdType showing = EmAdType::BANNER;  // the kind the callbacks belong to
  bool rewardedThisShow = false;

 private:
  void _OnConsent(bool canRequestAds);
  void _Bid(EmAdType kind, int w, int h, const std::string& slot, const std::string& unit, const char* step,
            std::function<void()> then);
  void _Closed(bool rewarded);
  void _FailedToShow();
  std::function<void()> initedCb_;
};

}  // namespace unpark

// The ad mediation service: loads fill or fail after the script's delays, a shown ad stays up for
// its time and rewards or is dismissed, and each impression pays the script's revenue.
#include <map>

#include "services/Services.h"
#include "services/standin/StandIns.h"
#include "services/standin/StandInBanner.h"

namespace unpark {
namespace {

// REWARD leaves the switch for the last return, so every path gives a name.
const char* KindName(EmAdType k) {
  switch (k) {
    case EmAdType::BANNER: return "banner";
    case EmAdType::INTERSTITIAI: return "interstitial";
    case EmAdType::REWARD: break;
  }
  return "rewarded";
}

// Each ad kind has its own State, made on first use, and its own script of load and show outcomes.
// Load makes a kind ready after a delay, Show uses that ad up, and everything the game learns in
// between reaches it through Emit. Banners go through ShowBanner and HideBanner instead, and stay
// ready while hidden.
class MediationStandIn : public MediationService {
 public:
  void SetSdkKey(const std::string& key) override { Services::Call("mediation", "SetSdkKey", {{"key", key}}); }
  void Initialize(std::function<void()> inited) override {
    Services::Call("mediation", "Initialize");
    StandIns::After(0.1f, std::move(inited));
  }
  void SetMuted(bool muted) override { Services::Call("mediation", "SetMuted", {{"muted", muted}}); }
  void SetAgeRestrictedUser(bool on) override { Services::Call("mediation", "SetAgeRestrictedUser", {{"on", on}}); }
  void SetHasUserConsent(bool consent) override { Services::Call("mediation", "SetHasUserConsent", {{"consent", consent}}); }
  void CreateBanner(const std::string& unit, const std::string& placement) override {
    Services::Call("mediation", "CreateBanner", {{"unit", unit}, {"placement", placement}});
    // A new banner starts loading at once; the caller need not call Load.
    Load(EmAdType::BANNER, unit);
  }
  void StartBannerAutoRefresh(const std::string& unit) override {
    Services::Call("mediation", "StartBannerAutoRefresh", {{"unit", unit}});
  }
  void ShowBanner(const std::string& unit) override {
    Services::Call("mediation", "ShowBanner", {{"unit", unit}});
    // Pays only when the banner goes from hidden to shown with an ad ready, so repeated calls
    // while it is up pay nothing. If no ad is ready yet, the impression is counted when the load
    // fills.
    if (!bannerShown_ && states_[EmAdType::BANNER].ready) Impression(EmAdType::BANNER, unit);
    bannerShown_ = true;
    StandInBanner::Show();
  }
  void HideBanner(const std::string& unit) override {
    Services::Call("mediation", "HideBanner", {{"unit", unit}});
    bannerShown_ = false;
    StandInBanner::Hide();
  }
  void SetLocalExtra(const std::string& unit, const std::string& key, const std::string& value) override {
    Services::Call("mediation", "SetLocalExtra", {{"unit", unit}, {"key", key}, {"value", value}});
  }
  void Load(EmAdType kind, const std::string& unit) override {
    Services::Call("mediation", "Load", {{"kind", KindName(kind)}, {"unit", unit}});
    State& st = states_[kind];
    const AdKindScript& sc = Services::Cur().script.Of(kind);
    // Outcomes are taken in order and the last one repeats: with two entries, loads one, two and
    // three use entries 0, 1 and 1. An empty list gives the default outcome, and its test also
    // keeps size() - 1 from wrapping round.
    AdLoadOutcome o = sc.loads.empty() ? AdLoadOutcome{} : sc.loads[std::min(st.loads, sc.loads.size() - 1)];
    ++st.loads;
    // Numbers this load. If a second starts while the first is waiting, the serial is 2 when the
    // first one's timer fires with 1, and that result is dropped. A load scripted as Never raises
    // the serial too, so it also silences an earlier one.
    int64_t load = ++st.loadSerial;
    if (o.kind == AdLoadOutcome::Kind::Never) return;
    StandIns::After(o.after, [this, kind, unit, o, load] {
      State& s = states_[kind];
      if (s.loadSerial != load) return;  // a newer load of this kind took over
      // The network is checked when the load ends, so going offline during the delay turns a fill
      // into a failure.
      bool fill = o.kind == AdLoadOutcome::Kind::Fill && Services::NetworkOn();
      if (fill) {
        // A banner already on screen shows the new ad at once: one impression. A first banner
        // counts its impression when it is shown.
        bool refresh = kind == EmAdType::BANNER && bannerShown_;
        // Set before the event, so a listener can show the ad from inside Loaded. The refresh flag
        // is read earlier still: a listener that calls ShowBanner there pays its own impression,
        // and reading the flag afterwards would pay a second.
        s.ready = true;
        Emit(MediationEvent::Loaded, kind, unit, 0);
        if (refresh) Impression(kind, unit);
      } else {
        // The code tells the two failures apart: 204 with the network on, -1009 without it. An ad
        // that was ready before stays ready.
        Emit(MediationEvent::LoadFailed, kind, unit, Services::NetworkOn() ? 204 : -1009);
      }
    });
  }
  // Banners are never reported ready here.
  bool IsReady(EmAdType kind, const std::string&) override { return kind != EmAdType::BANNER && states_[kind].ready; }
  void Show(EmAdType kind, const std::string& unit, const std::string& placement) override {
    Services::Call("mediation", "Show", {{"kind", KindName(kind)}, {"unit", unit}, {"placement", placement}});
    State& st = states_[kind];
    const AdKindScript& sc = Services::Cur().script.Of(kind);
    // The same rule as for loads: in order, then the last one again. A show with no ad ready uses
    // up an outcome as well.
    AdShowOutcome o = sc.shows.empty() ? AdShowOutcome{} : sc.shows[std::min(st.shows, sc.shows.size() - 1)];
    ++st.shows;
    bool wasReady = st.ready;
    // One load serves one show, even one that fails to display, so the game must load again
    // afterwards.
    st.ready = false;
    if (!wasReady || o.kind == AdShowOutcome::Kind::FailToDisplay) {
      StandIns::After(0, [this, kind, unit] { Emit(MediationEvent::FailedToDisplay, kind, unit, -23); });
      return;
    }
    // Displayed and the revenue event arrive before Show returns; the reward and Hidden come once
    // the ad's time is up.
    Emit(MediationEvent::Displayed, kind, unit, 0);
    Impression(kind, unit);
    StandIns::After(o.hiddenAfter, [this, kind, unit, o] {
      // The reward comes before Hidden, so a listener knows by the time the ad closes whether it
      // was earned. An interstitial scripted with Reward only closes.
      if (o.kind == AdShowOutcome::Kind::Reward && kind == EmAdType::REWARD)
        Emit(MediationEvent::RewardReceived, kind, unit, 0);
      Emit(MediationEvent::Hidden, kind, unit, 0);
    });
  }

 private:
  struct State {
    bool ready = false;
    size_t loads = 0, shows = 0;
    int64_t loadSerial = 0;
  };
  void Impression(EmAdType kind, const std::string& unit) {
    Emit(MediationEvent::RevenuePaid, kind, unit, 0);
  }
  void Emit(MediationEvent e, EmAdType kind, const std::string& unit, int code) {
    const AdKindScript& sc = Services::Cur().script.Of(kind);
    // Only RevenuePaid carries an amount; the others carry 0, so adding up every event does not
    // count an impression twice.
    AdInfo info{sc.network, KindName(kind), unit, e == MediationEvent::RevenuePaid ? sc.revenue : 0};
    if (onEvent) onEvent(e, kind, info, code);
  }
  std::map<EmAdType, State> states_;
  bool bannerShown_ = false;
};

// Answers bid requests on a later tick with the script's result, and never fills an error text for
// a bid that succeeds.
class BiddingStandIn : public BiddingService {
 public:
  void Initialize(const std::string& appId) override {
    Services::Call("bidding", "Initialize", {{"appId", appId}});
    inited_ = true;
  }
  void SetAdNetwork(const std::string& network) override { Services::Call("bidding", "SetAdNetwork", {{"network", network}}); }
  bool IsInitialized() override { return inited_; }
  void Request(EmAdType kind, int width, int height, const std::string& slot,
               std::function<void(bool, int, const std::string&)> answer) override {
    Services::Call("bidding", "Request", {{"kind", KindName(kind)}, {"width", width}, {"height", height}, {"slot", slot}});
    // Decided when the request is made, unlike an ad load, which checks the network when it ends.
    bool fails = Services::Cur().script.biddingFails || !Services::NetworkOn();
    StandIns::After(0, [answer, fails] { answer(!fails, fails ? 3 : 0, fails ? "no bid" : ""); });
  }

 private:
  bool inited_ = false;
};

}  // namespace

std::unique_ptr<MediationService> StandIns::MakeMediation() { return std::make_unique<MediationStandIn>(); }
std::unique_ptr<BiddingService> StandIns::MakeBidding() { return std::make_unique<BiddingStandIn>(); }

}  // namespace unpark

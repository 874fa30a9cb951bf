// The consent service: says whether a form is required, shows it (the script answers for the
// player, or our own window asks), and keeps the purpose string where the game reads it.
#include "engine/Prefs.h"
#include "services/Services.h"
#include "services/standin/ConsentWindow.h"
#include "services/standin/StandIns.h"

namespace unpark {
namespace {

constexpr const char* kPurposeKey = "IABTCF_PurposeConsents";
// One character per purpose, eleven in all, the same length ConsentWindow::Purposes builds.
constexpr const char* kGranted = "11111111111";
constexpr const char* kDenied = "00000000000";

// The answer lives in two places: the purpose string in the preferences, which survives a restart,
// and status_, which begins as Unknown in each run. RequestUpdate brings them together, so it must
// succeed before LoadAndShowIfRequired can show a form or CanRequestAds can say yes.
class ConsentStandIn : public ConsentService {
 public:
  void RequestUpdate(const ConsentRequest& request, std::function<void(std::optional<ConsentError>)> done) override {
    // Only how many test devices came, never their ids.
    Services::Call("consent", "RequestUpdate",
                   {{"underAgeOfConsent", request.underAgeOfConsent}, {"testDevices", request.testDeviceIds.size()},
                    {"debugGeographyEea", request.debugGeographyEea}});
    const ServiceScript& sc = Services::Cur().script;
    // A failed update leaves status_ as it was; after a fresh start that is Unknown, so no form is
    // shown and no ads may be requested.
    if (sc.consentUpdateFails || !Services::NetworkOn()) {
      StandIns::After(0.1f, [done] { done(ConsentError{2, "consent information could not be updated"}); });
      return;
    }
    bool asked = sc.consentRequired || request.debugGeographyEea;
    // A stored answer wins over the script, whether it agreed or declined: "00000000000" is not
    // empty, so it counts as Obtained and the player is not asked again.
    if (!PurposeConsents().empty()) status_ = ConsentStatus::Obtained;
    else status_ = asked ? ConsentStatus::Required : ConsentStatus::NotRequired;
    StandIns::After(0.1f, [done] { done(std::nullopt); });
  }
  void Reset() override {
    Services::Call("consent", "Reset");
    // Without this the next RequestUpdate would find the old answer and go straight back to
    // Obtained.
    Prefs::DeleteKey(kPurposeKey);
    status_ = ConsentStatus::Unknown;
  }
  void LoadAndShowIfRequired(std::function<void(std::optional<ConsentError>)> dismissed) override {
    Services::Call("consent", "LoadAndShowIfRequired", {{"required", status_ == ConsentStatus::Required}});
    // Covers Unknown, NotRequired and Obtained: the caller still gets its answer, without an
    // error, and can go on as if a form had closed.
    if (status_ != ConsentStatus::Required) {
      StandIns::After(0, [dismissed] { dismissed(std::nullopt); });
      return;
    }
    const std::string& answer = Services::Cur().script.consentAnswer;
    if (answer == "error") {
      StandIns::After(0.1f, [dismissed] { dismissed(ConsentError{3, "the consent form could not be shown"}); });
      return;
    }
    if (answer == "ask") {
      ConsentWindow::Show([this, dismissed](const std::string& purposes) { Choose(purposes, dismissed); });
      return;
    }
    // Any answer other than "granted", "error" or "ask" counts as declined.
    std::string purposes = answer == "granted" ? kGranted : kDenied;
    StandIns::After(0.2f, [this, purposes, dismissed] { Choose(purposes, dismissed); });
  }
  bool CanRequestAds() override {
    // Ads here need purpose 1 (store and read on the device) unless consent is not asked for.
    if (status_ == ConsentStatus::NotRequired) return true;
    std::string p = PurposeConsents();
    // With "01111111111" the status is Obtained, yet ads are refused because purpose 1 comes first
    // in the string.
    return status_ == ConsentStatus::Obtained && !p.empty() && p[0] == '1';
  }
  ConsentStatus Status() override { return status_; }
  std::string PurposeConsents() override { return Prefs::GetString(kPurposeKey); }

 private:
  void Choose(const std::string& purposes, const std::function<void(std::optional<ConsentError>)>& dismissed) {
    Services::Call("consent", "FormAnswered", {{"granted", !purposes.empty() && purposes[0] == '1'}});
    // The string and the status are both written before dismissed runs, so the caller can check
    // CanRequestAds inside it.
    Prefs::SetString(kPurposeKey, purposes);
    status_ = ConsentStatus::Obtained;
    dismissed(std::nullopt);
  }
  ConsentStatus status_ = ConsentStatus::Unknown;
};

// Only records its calls; nothing is sent and no answer comes back.
class AttributionStandIn : public AttributionService {
 public:
  void Init(const std::string& devKey) override { Services::Call("attribution", "Init", {{"devKey", devKey}}); }
  void Start() override { Services::Call("attribution", "Start"); }
  void LogEvent(const std::string& name, const nlohmann::json& values) override {
    Services::Call("attribution", "LogEvent", {{"name", name}, {"values", values}});
  }
};

// Reports itself initialized only once the delayed answer has run, and only if the script lets it.
class SocialStandIn : public SocialService {
 public:
  bool IsInitialized() override { return inited_; }
  void Init(std::function<void(bool)> done) override {
    Services::Call("social", "Init");
    StandIns::After(0, [this, done] {
      // Set before done, so IsInitialized already agrees with the answer inside the callback.
      inited_ = Services::Cur().script.socialInitializes;
      done(inited_);
    });
  }
  void ActivateApp() override { Services::Call("social", "ActivateApp"); }
  void LogEvent(const std::string& name) override { Services::Call("social", "LogEvent", {{"name", name}}); }

 private:
  bool inited_ = false;
};

}  // namespace

std::unique_ptr<ConsentService> StandIns::MakeConsent() { return std::make_unique<ConsentStandIn>(); }
std::unique_ptr<AttributionService> StandIns::MakeAttribution() { return std::make_unique<AttributionStandIn>(); }
std::unique_ptr<SocialService> StandIns::MakeSocial() { return std::make_unique<SocialStandIn>(); }

}  // namespace unpark

#pragma once
// The consent flow before any ad service starts: whether it runs (a remote switch), when an old
// answer is thrown away so the player is asked again (the reset rules), what analytics is told,
// and the release of the ad services through OnComplected with whether ads may be requested.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/MonoSingleton.h"
#include "services/ServiceInterfaces.h"

namespace unpark {

struct CMPResetRule {
  bool phase1_switch = true;
  int phase1 = 7;
  bool phase2_switch = true;
  int phase2 = 7;
  int phase1_interval = 2;
  static constexpr const char* kDefaultJson =
      "{ \"phase1_switch\":true,\"phase1\":7,\"phase2_switch\":true,\"phase2\":7,\"phase1_interval\":2}";
  // The defaults for a text that is not such an object.
  static CMPResetRule FromJson(const std::string& text);
};

struct CMPTestDevices {
  int open = 0;
  std::vector<std::string> devices;
  static std::optional<CMPTestDevices> FromJson(const std::string& text);
};

class CMPManager : public MonoSingleton<CMPManager> {
 public:
  static constexpr const char* kTypeName = "CMPManager";
  static constexpr const char* CMP_RESET_RULE = "CMP_RESET_RULE_GP";
  static constexpr const char* CMP_SWITCH = "CMP_SWITCH_GP";
  static constexpr const char* CMP_TEST_DEVICES = "CMP_TEST_DEVICES_GP";
  static constexpr float kNetworkPoll = 0.5f;

  void Init();
  // "true" runs the flow, and so does an empty value (no fetch has come yet): consent is asked
  // rather than skipped when nothing is known. Any other value switches it off.
  static bool IsCMPOn();
  bool HasConsentForPurposeOne() const;
  std::string GetPurposeConsentString() const;
  void OnConsentInfoUpdated(std::optional<ConsentError> error);
  void OnCheckComplected(bool isCanRequestAds);
  // The app came back to the foreground: retries an update that ended in an error.
  void OnForeground();

  // Calendar days since 1970-01-01 (UTC) and their stored text "YYYY-MM-DD".
  static int64_t Today();
  static std::string DayText(int64_t day);
  static std::optional<int64_t> ParseDay(const std::string& text);
  // Whether an old answer is to be thrown away today.
  static bool IsNeedReset(const CMPResetRule& rule, int64_t today, int64_t firstInstallDay,
                          std::optional<int64_t> intervalDay, std::optional<int64_t> curPhase2Day);

  std::vector<std::function<void(bool isCanRequestAds)>> OnComplected;
  CMPResetRule rule;
  int64_t firstInstallDay = 0;
  bool isShowCmpPop = false, isFirstSelect = false, isInit = false, isUpdating = false, isErrorForm = false;
  bool checkRan = false;  // the flow got past the switch
  ConsentRequest request;

 private:
  void _Check();
  void _Update();
};

}  // namespace unpark

#pragma once
// The ids, keys and slot names the services are reached with, read from one settings file
// ("config/services.json"). They are never written to the log, the event file or the call log:
// Redact replaces each with the name of its setting.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace unpark {

struct ServiceSettings {
  static constexpr const char* kAssetName = "config/services";

  std::string mediationPlatform;  // the ad platform name reported with revenue
  std::string mediationKey, biddingAppId;
  std::string bannerUnitId, interstitialUnitId, rewardedUnitId;
  std::string bannerSlot50, bannerSlot90, interstitialSlot, rewardedSlot;
  std::string attributionDevKey;
  std::vector<std::string> testDevices;  // the consent service's hashed ids, used while "open" is 1
  int testDevicesOpen = 1;

  // Reads the text; nullopt and *error naming the file and the field when it does not fit.
  static std::optional<ServiceSettings> Parse(const std::string& text, const std::string& source, std::string* error);
  // The packaged file; nullopt and *error when it is missing or malformed.
  static std::optional<ServiceSettings> LoadPackaged(std::string* error);
  // The built-in test-device rule as the remote value would carry it.
  std::string TestDevicesJson() const;
  // `text` with every id and key in it replaced by "<name of its setting>".
  std::string Redact(std::string text) const;
  std::map<std::string, std::string> Secrets() const;
};

}  // namespace unpark

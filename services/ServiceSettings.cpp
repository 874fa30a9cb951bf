/*
 * Reads the service settings and masks their values in text. Parse is strict: every field is
 * required and the first misfit ends it with a message. Secrets pairs each value to be hidden with
 * a name, and Redact walks that map to replace the values.
 */
#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/AssetPath.h"

namespace unpark {

std::optional<ServiceSettings> ServiceSettings::Parse(const std::string& text, const std::string& source,
                                                      std::string* error) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  // Returns nullopt itself, so each check can report and leave in one statement.
  auto fail = [&](const std::string& why) -> std::optional<ServiceSettings> {
    if (error) *error = source + ": " + why;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("not a JSON object");
  ServiceSettings s;
  // Maps each JSON name to the member it fills. A new text setting needs a row here, and one in
  // Secrets too if it must stay out of the logs.
  const std::pair<const char*, std::string*> fields[] = {
      {"mediationPlatform", &s.mediationPlatform}, {"mediationKey", &s.mediationKey},
      {"biddingAppId", &s.biddingAppId},           {"bannerUnitId", &s.bannerUnitId},
      {"interstitialUnitId", &s.interstitialUnitId}, {"rewardedUnitId", &s.rewardedUnitId},
      {"bannerSlot50", &s.bannerSlot50},           {"bannerSlot90", &s.bannerSlot90},
      {"interstitialSlot", &s.interstitialSlot},   {"rewardedSlot", &s.rewardedSlot},
      {"attributionDevKey", &s.attributionDevKey},
  };
  for (const auto& [name, out] : fields) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
      return fail(std::string("\"") + name + "\" must be a non-empty text");
    *out = it->get<std::string>();
  }
  auto td = j.find("testDevices");
  if (td == j.end() || !td->is_object()) return fail("\"testDevices\" must be an object with \"open\" and \"devices\"");
  auto open = td->find("open");
  auto devices = td->find("devices");
  if (open == td->end() || !open->is_number_integer()) return fail("\"testDevices.open\" must be a whole number");
  if (devices == td->end() || !devices->is_array()) return fail("\"testDevices.devices\" must be a list");
  s.testDevicesOpen = open->get<int>();
  for (size_t i = 0; i < devices->size(); ++i) {
    const auto& d = (*devices)[i];
    if (!d.is_string() || d.get<std::string>().empty())
      return fail("\"testDevices.devices\"[" + std::to_string(i) + "] must be a non-empty text");
    s.testDevices.push_back(d.get<std::string>());
  }
  return s;
}

std::optional<ServiceSettings> ServiceSettings::LoadPackaged(std::string* error) {
  std::string path;
  auto text = AssetPath::ReadText(kAssetName, &path);
  if (!text) {
    if (error) *error = std::string(kAssetName) + ".json: cannot read the file";
    return std::nullopt;
  }
  // Errors name the path that was read, or the asset name when no path was given back.
  return Parse(*text, path.empty() ? std::string(kAssetName) + ".json" : path, error);
}

std::string ServiceSettings::TestDevicesJson() const {
  return nlohmann::json{{"open", testDevicesOpen}, {"devices", testDevices}}.dump();
}

// mediationPlatform is not listed, so Redact leaves the platform name readable.
std::map<std::string, std::string> ServiceSettings::Secrets() const {
  std::map<std::string, std::string> m = {
      {"mediationKey", mediationKey},         {"biddingAppId", biddingAppId},
      {"bannerUnitId", bannerUnitId},         {"interstitialUnitId", interstitialUnitId},
      {"rewardedUnitId", rewardedUnitId},     {"bannerSlot50", bannerSlot50},
      {"bannerSlot90", bannerSlot90},         {"interstitialSlot", interstitialSlot},
      {"rewardedSlot", rewardedSlot},         {"attributionDevKey", attributionDevKey},
  };
  // Numbered from 1, so testDevices[0] is masked as <testDevice1>, while the error messages in
  // Parse count from 0.
  for (size_t i = 0; i < testDevices.size(); ++i) m["testDevice" + std::to_string(i + 1)] = testDevices[i];
  return m;
}

std::string ServiceSettings::Redact(std::string text) const {
  for (const auto& [name, value] : Secrets()) {
    // An empty value would match at every position and the loop below would never end. Parse
    // refuses empty values, but a default-built ServiceSettings has them.
    if (value.empty()) continue;
    const std::string mark = "<" + name + ">";
    // The search resumes after the inserted mark, so a value that also occurs in its own mark is
    // not replaced again and again. With biddingAppId "abc", "id=abc" becomes "id=<biddingAppId>".
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + mark.size()))
      text.replace(at, value.size(), mark);
  }
  return text;
}

}  // namespace unpark

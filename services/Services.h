#pragma once
// The outside services of this World. Without --services (or services.json in the data folder)
// none is installed and the desktop rules apply: no ads, no consent flow, events straight to the
// events file. With a script the stand-ins answer as it says, and every call the game makes is
// appended to "services-calls.jsonl" in the data folder, ids and keys replaced by their names.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ServiceInterfaces.h"
#include "services/ServiceScript.h"
#include "services/ServiceSettings.h"

namespace unpark {

struct Services {
  static constexpr const char* kCallLogName = "services-calls.jsonl";
  static constexpr const char* kScriptName = "services.json";  // looked for in the data folder

  std::unique_ptr<MediationService> mediation;
  std::unique_ptr<BiddingService> bidding;
  std::unique_ptr<ConsentService> consent;
  std::unique_ptr<AttributionService> attribution;
  std::unique_ptr<SocialService> social;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<RemoteConfigService> remote;
  ServiceSettings settings;
  ServiceScript script;
  double startTime = 0;  // frame time when the stand-ins were installed
  std::optional<std::string> scriptFile;

  static Services& Cur();
  // Puts the stand-ins behind every interface.
  static void InstallStandIns(ServiceScript script, ServiceSettings settings);
  // The script file to use: `file` when given, else services.json in the data folder if there is
  // one. nullopt with *error empty: no script; with *error set: a script that cannot be used.
  static std::optional<ServiceScript> FindScript(const std::optional<std::string>& file, std::string* error);
  // The --services file of this run; Start() reads it, or services.json in the data folder.
  static void SetScriptFile(std::optional<std::string> file);
  // Turns the stand-ins on when a script is found; a script or settings file that cannot be used
  // is said in the log and the game runs with the desktop rules.
  static void Start();
  // Checks a --services file and the settings before anything starts; *error says what is wrong.
  static bool Check(const std::string& file, std::string* error);
  static bool On() { return Cur().mediation != nullptr; }
  // Seconds since the stand-ins were installed.
  static double Now();
  static bool NetworkOn();
  // One line of the call log: the service, the call and what was passed.
  static void Call(const std::string& service, const std::string& call, const nlohmann::json& args = nlohmann::json::object());
  static std::string CallLogPath();
};

}  // namespace unpark

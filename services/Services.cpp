#include "services/Services.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/AssetPath.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/World.h"
#include "services/standin/StandIns.h"

namespace unpark {

Services& Services::Cur() { return World::Current().Get<Services>(); }

void Services::InstallStandIns(ServiceScript script, ServiceSettings settings) {
  Services& s = Cur();
  s.script = std::move(script);
  s.settings = std::move(settings);
  // Script, settings and start time are stored before Install, so they are in place while it runs.
  s.startTime = Time::Frame().time;
  StandIns::Install(s);
  Log::Info("Services: stand-ins on, calls in " + std::string(kCallLogName));
}

std::optional<ServiceScript> Services::FindScript(const std::optional<std::string>& file, std::string* error) {
  std::string path = file ? *file : Paths::DataDir() + "/" + kScriptName;
  // Only the default file may be absent without an error; a file named by the caller must be
  // readable.
  if (!file && !std::filesystem::exists(path)) return std::nullopt;
  auto text = AssetPath::ReadFile(path);
  if (!text) {
    if (error) *error = path + ": cannot read the file";
    return std::nullopt;
  }
  return ServiceScript::Parse(*text, path, error);
}

void Services::SetScriptFile(std::optional<std::string> file) { Cur().scriptFile = std::move(file); }

bool Services::Check(const std::string& file, std::string* error) {
  return FindScript(file, error) && ServiceSettings::LoadPackaged(error);
}

void Services::Start() {
  // A repeated Start must not replace running services or move startTime.
  if (On()) return;
  std::string error;
  auto script = FindScript(Cur().scriptFile, &error);
  // Settings are read only once a script is found, so a run without one leaves error empty and
  // logs nothing.
  auto settings = script ? ServiceSettings::LoadPackaged(&error) : std::nullopt;
  if (!script || !settings) {
    if (!error.empty()) Log::Error("Services: " + error + "; running without the stand-in services");
    return;
  }
  InstallStandIns(std::move(*script), std::move(*settings));
}

double Services::Now() { return Time::Frame().time - Cur().startTime; }

bool Services::NetworkOn() { return !On() || Cur().script.NetworkOnAt(float(Now())); }

std::string Services::CallLogPath() { return Paths::DataDir() + "/" + kCallLogName; }

void Services::Call(const std::string& service, const std::string& call, const nlohmann::json& args) {
  if (!On()) return;
  // Time is rounded to milliseconds: 1.23456 is logged as 1.235.
  nlohmann::json line = {{"t", std::round(Now() * 1000) / 1000}, {"service", service}, {"call", call}, {"args", args}};
  // The replace handler keeps dump from throwing on invalid UTF-8. Redacting the finished line
  // covers values nested anywhere in args.
  std::string text = Cur().settings.Redact(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + "\n";
  std::ofstream out(CallLogPath(), std::ios::app | std::ios::binary);
  out << text;
}

}  // namespace unpark

#include "services/AnalyticsEventLog.h"

#include <fstream>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/World.h"

namespace unpark {
namespace {
struct DropReported {
  bool told = false;
};
}  // namespace

std::string AnalyticsEventLog::FilePath() { return Paths::DataDir() + "/" + kFileName; }

bool AnalyticsEventLog::Append(const std::string& eventName, const nlohmann::json& params) {
  nlohmann::json line = {{"event", eventName},
                         {"params", params.is_object() ? params : nlohmann::json::object()},
                         {"time", Clock::NowMs()}};
  // Bad UTF-8 in a text must not cost the whole line.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
  if (out) out << text;
  out.flush();
  if (out) return true;
  // Said once per run, not once per dropped event.
  bool& told = World::Current().Get<DropReported>().told;
  if (!told) {
    told = true;
    Log::Error("AnalyticsEventLog: cannot write " + FilePath() + "; events are dropped");
  }
  return false;
}

}  // namespace unpark

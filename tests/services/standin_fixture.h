#pragma once
// The stand-in services of a test: a script as JSON text, settings with made-up ids, the call log
// read back, the log captured, and time run in seconds of frames.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "progress/record/UserData.h"
#include "services/Services.h"
#include "tests/services/services_fixture.h"

namespace unpark::test {

inline const char* kTestSettings = R"({
  "mediationPlatform": "TestPlatform", "mediationKey": "KEY-mediation-0001", "biddingAppId": "APP-bidding-0001",
  "bannerUnitId": "UNIT-banner-01", "interstitialUnitId": "UNIT-inter-01", "rewardedUnitId": "UNIT-reward-01",
  "bannerSlot50": "SLOT-b50-01", "bannerSlot90": "SLOT-b90-01", "interstitialSlot": "SLOT-inter-01",
  "rewardedSlot": "SLOT-reward-01", "attributionDevKey": "DEVKEY-attr-01",
  "testDevices": {"open": 1, "devices": ["DEVICE-test-1", "DEVICE-test-2"]}
})";

class StandInTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    sink_ = Log::AddSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    ServicesTest::TearDown();
  }
  // A new World and an empty data folder, for the next case of a table.
  void Fresh() {
    NewWorld();
    Prefs::Close();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Paths::SetDataDir(dir.string()));
    log.clear();
  }
  void Install(const std::string& script = "{}") {
    std::string error;
    auto s = ServiceScript::Parse(script, "test script", &error);
    ASSERT_TRUE(s) << error;
    auto settings = ServiceSettings::Parse(kTestSettings, "test settings", &error);
    ASSERT_TRUE(settings) << error;
    Services::InstallStandIns(*s, *settings);
  }
  void Seconds(double s) { Frames(int(std::lround(s * 60))); }
  std::vector<nlohmann::json> Calls(const std::string& service = "", const std::string& call = "") const {
    std::vector<nlohmann::json> out;
    std::ifstream in(Services::CallLogPath());
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << line;
      if ((service.empty() || j["service"] == service) && (call.empty() || j["call"] == call)) out.push_back(j);
    }
    return out;
  }
  // Calls of one kind of ad ("banner", "interstitial", "rewarded").
  size_t AdCalls(const std::string& call, const std::string& kind) const {
    size_t n = 0;
    for (const auto& c : Calls("mediation", call)) n += c["args"].value("kind", "") == kind;
    return n;
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }
  std::vector<std::string> log;

 private:
  int sink_ = 0;
};

}  // namespace unpark::test

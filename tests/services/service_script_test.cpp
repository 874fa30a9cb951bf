// The tester's script: what a left-out part means, and a bad part named with its place.
#include <gtest/gtest.h>

#include "services/ServiceScript.h"
#include "services/ServiceSettings.h"

namespace unpark {
namespace {

// Parses scripts for the simulated services from JSON text and checks the result or the error.
// Parse returns an empty optional on bad input and puts the reason in the error text, beginning
// with the file name it was given. The tests go from an empty script, through one that fills in
// many parts, to scripts with one bad part each. The last test covers the service settings, which
// report errors in the same way and can also hide their ids in a text.
TEST(ServiceScript, AnEmptyScriptIsAFriendlyWorld) {
  std::string error;
  auto s = ServiceScript::Parse("{}", "s.json", &error);
  ASSERT_TRUE(s) << error;
  // With no network entries the network counts as on from the start.
  EXPECT_TRUE(s->NetworkOnAt(0));
  EXPECT_TRUE(s->rewarded.loads.empty());  // each load fills after half a second
  EXPECT_EQ(s->consentAnswer, "granted");
  EXPECT_EQ(s->fetchResult, "success");
}

TEST(ServiceScript, ItsPartsAreRead) {
  std::string error;
  auto s = ServiceScript::Parse(R"({
    "network": [{"at": 10, "on": false}, {"at": 0, "on": true}, {"at": 20, "on": true}],
    "ads": {"rewarded": {"load": [{"fill": 2}, "nofill", {"nofill": 3}, "never"],
                         "show": [{"reward": 5}, {"dismiss": 1}, "fail"], "revenue": 0.02, "network": "net"}},
    "consent": {"answer": "denied", "update": "error", "required": false},
    "remote": {"values": {"CMP_SWITCH_GP": "true", "CMP_RESET_RULE_GP": {"phase1": 3}}, "fetch": "throttled"},
    "player": {"skipByAd": [3, 7], "after": 2}
  })", "s.json", &error);
  ASSERT_TRUE(s) << error;
  // The entries are written out of order, at 10, 0 and 20, yet each takes effect at its own time.
  // At 9.9 the entry for 0 still holds, and at exactly 10 the network is off.
  EXPECT_TRUE(s->NetworkOnAt(9.9f));
  EXPECT_FALSE(s->NetworkOnAt(10));
  EXPECT_TRUE(s->NetworkOnAt(20));
  ASSERT_EQ(s->rewarded.loads.size(), 4u);
  // An outcome may be a bare word or an object with a time: {"nofill": 3} is a NoFill after 3
  // seconds.
  EXPECT_EQ(s->rewarded.loads[2].kind, AdLoadOutcome::Kind::NoFill);
  EXPECT_EQ(s->rewarded.loads[2].after, 3);
  EXPECT_EQ(s->rewarded.loads[3].kind, AdLoadOutcome::Kind::Never);
  ASSERT_EQ(s->rewarded.shows.size(), 3u);
  EXPECT_EQ(s->rewarded.shows[1].kind, AdShowOutcome::Kind::Dismiss);
  // The word "fail" in the show list becomes FailToDisplay.
  EXPECT_EQ(s->rewarded.shows[2].kind, AdShowOutcome::Kind::FailToDisplay);
  EXPECT_EQ(s->rewarded.revenue, 0.02);
  EXPECT_TRUE(s->consentUpdateFails);
  EXPECT_FALSE(s->consentRequired);
  EXPECT_EQ(s->remoteValues.at("CMP_RESET_RULE_GP"), R"({"phase1":3})");  // JSON is carried as its text
  EXPECT_EQ(s->skipByAdLevels, (std::vector<int>{3, 7}));
}

// A place is the path of keys to the bad value, with list positions counted from 0, so load[0] is
// the first load. The last case shows that level 0 is refused in skipByAd.
TEST(ServiceScript, ABadPartIsNamedWithItsPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "s.json: the file"},
      {R"({"network": "on"})", "s.json: network:"},
      {R"({"network": [{"at": -1, "on": true}]})", "s.json: network[0].at:"},
      {R"({"ads": {"banner": {"load": [{"fill": "soon"}]}}})", "s.json: ads.banner.load[0]:"},
      {R"({"ads": {"interstitial": {"show": ["maybe"]}}})", "s.json: ads.interstitial.show[0]:"},
      {R"({"ads": {"rewarded": {"revenue": -1}}})", "s.json: ads.rewarded.revenue:"},
      {R"({"consent": {"answer": "yes"}})", "s.json: consent.answer:"},
      {R"({"remote": {"fetch": "later"}})", "s.json: remote.fetch:"},
      {R"({"player": {"skipByAd": [0]}})", "s.json: player.skipByAd[0]:"},
  };
  for (const auto& [text, where] : cases) {
    std::string error;
    EXPECT_FALSE(ServiceScript::Parse(text, "s.json", &error)) << text;
    // Only the start of the message is compared, so the wording after the place can change without
    // breaking the test.
    EXPECT_EQ(error.rfind(where, 0), 0u) << text << " -> " << error;
  }
}

TEST(ServiceSettings, AMissingIdIsNamedAndRedactionReplacesEveryId) {
  std::string error;
  EXPECT_FALSE(ServiceSettings::Parse(R"({"mediationPlatform": "p"})", "config/services.json", &error));
  // The platform is given, so the first id found missing is mediationKey.
  EXPECT_EQ(error, "config/services.json: \"mediationKey\" must be a non-empty text");
  ServiceSettings s;
  s.rewardedUnitId = "abc123";
  s.testDevices = {"dev-1"};
  // Every occurrence of an id is replaced, not just the first. Each replacement names the setting,
  // and test devices are numbered from 1.
  EXPECT_EQ(s.Redact("unit abc123 and abc123, device dev-1"), "unit <rewardedUnitId> and <rewardedUnitId>, device <testDevice1>");
}

}  // namespace
}  // namespace unpark

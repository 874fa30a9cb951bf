/*
 * Pins the JSON text a UserData record is saved as and how stored text is read back. Serialize
 * writes the record, and Deserialize reads text into an existing one and returns a status, an
 * error and the names of rejected fields. Two levels of failure are kept apart: text that isn't a
 * JSON object changes nothing at all, while a bad value inside an object costs only its own field
 * or container entry. Expected texts are compared literally, so renaming a field, moving it or
 * changing its number format breaks these tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progress/record/UserData.h"

namespace unpark {
namespace {

using ojson = nlohmann::ordered_json;

// Every field away from its default, containers in an order that is not sorted.
UserData FullRecord() {
  UserData u;
  u.coin = 123456;
  u.music = false;
  u.sound = false;
  u.vibration = false;
  // Quotes, multi-byte UTF-8 and a newline make the writer escape the string and the reader undo
  // it.
  u.language = "Chinese \"\xe4\xb8\xad\xe6\x96\x87\"\n";
  u.emlvt = EmLvType::BOSS;
  u.lv = 7;
  u.ordinarylv = 88;
  u.bosslv = 9;
  u.bigcarlv = 4;
  u.skincar = 1020;
  u.skinscenery = 2010;
  u.skinexhaust = 3005;
  u.skinrole = 4003;
  // Added behind the four default skins, with 1020 before 1003, so a writer that sorted the list
  // would be noticed.
  u.skins.Add(1020);
  u.skins.Add(1003);
  u.notSkins.Add(1030);
  u.newMarks.Add(1020);
  u.resultSkinCount = 0.1f;
  u.resultCoinId = 12;
  u.resultCoinCount = 2.75f;
  u.difficultyLvs[5] = 3;
  u.difficultyLvs[0] = 1;
  u.novices.Add(3);
  u.novices.Add(1);
  u.playSlotCount = 6;
  u.clickSlotBuyBtnTime = 1703200000123;
  u.tasks.Add(2);
  u.tointerstitialtime = 33.3f;
  u.loginTime = 1703199999999;
  u.ticket = 17;
  u.taskPassOrdinaryLevel = 80;
  u.passDifficultyCount = 2;
  u.signDays = 5;
  u.signTime = 1703100000000;
  u.isSwipeScreen = true;
  u.onelongtime = 4321;
  u.onegamefps = 58;
  u.sysupdate = true;
  u.skinPiece[1050] = 2;
  u.taskInfo.Add(1);
  u.taskInfo.Add(7);
  u.isGetHomeCoin = true;
  u.isSpendCoin = true;
  u.resultCoinShowCount = 3;
  u.isShowBoxNovice = true;
  u.taskExtraReward.Add(2);
  u.difficultyLvExtraReward.Add(1);
  u.taskExtraRewardCount = 4;
  u.taskExtraRewardScore = 250;
  u.sock = 40;
  u.dailySock = 20;
  u.sockSum = 900;
  u.christmasQuotaTicket = 1;
  u.christmasQuotaCoin = 2;
  u.firstInstallDay = "2023-12-01";
  u.intervalDay = "2023-12-10";
  u.curPhase2Day = "2023-12-20";
  u.totalAdRevenue = 0.0123456789012345;
  u.homeId = 2;
  u.homeExps = 77;
  u.homeHouses["2_5"] = _House{3, 1703300000000};
  u.homeHouses["1_3"] = _House{2, 9007199254740993};  // beyond a double's exact integers
  u.houseFirstGetCoin.Add("2_5");
  return u;
}

// Comparing the second text with the first covers the fields and the container order in one step.
// The value checks after it are still needed: a number rounded by the writer would give the same
// text twice, for example 9007199254740993 written as 9007199254740992.
TEST(UserDataSave, AFullRecordRoundTripsToTheSameText) {
  UserData a = FullRecord();
  std::string text = a.Serialize();
  UserData b;
  UserDataLoad r = b.Deserialize(text);
  EXPECT_EQ(r.status, UserDataLoad::Status::Loaded);
  EXPECT_TRUE(r.rejected.empty());
  EXPECT_EQ(b.Serialize(), text);
  EXPECT_EQ(b.homeHouses.Find("1_3")->puttime, 9007199254740993);
  EXPECT_EQ(b.resultSkinCount, 0.1f);
  EXPECT_EQ(b.tointerstitialtime, 33.3f);
  EXPECT_EQ(b.totalAdRevenue, a.totalAdRevenue);
}

TEST(UserDataSave, WritesEveryFieldOnceInDeclarationOrderCompactly) {
  std::string text = UserData().Serialize();
  // This works because a default record has no blanks inside its strings, so any blank would come
  // from formatting.
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // ordered_json keeps the members as they stand in the text. The plain json type would sort them
  // and hide a wrong order.
  ojson o = ojson::parse(text);
  std::vector<std::string> keys;
  for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {
      "coin", "music", "sound", "vibration", "language", "emlvt", "lv", "ordinarylv", "bosslv", "bigcarlv",
      "skincar", "skinscenery", "skinexhaust", "skinrole", "skins", "notSkins", "newMarks", "resultSkinCount",
      "resultCoinId", "resultCoinCount", "difficultyLvs", "novices", "playSlotCount", "clickSlotBuyBtnTime",
      "tasks", "tointerstitialtime", "loginTime", "ticket", "taskPassOrdinaryLevel", "passDifficultyCount",
      "signDays", "signTime", "isSwipeScreen", "onelongtime", "onegamefps", "sysupdate", "skinPiece",
      "taskInfo", "isGetHomeCoin", "isSpendCoin", "resultCoinShowCount", "isShowBoxNovice", "taskExtraReward",
      "difficultyLvExtraReward", "taskExtraRewardCount", "taskExtraRewardScore", "sock", "dailySock",
      "sockSum", "christmasQuotaTicket", "christmasQuotaCoin", "firstInstallDay", "intervalDay",
      "curPhase2Day", "totalAdRevenue", "homeId", "homeExps", "homeHouses", "houseFirstGetCoin", "taskPlaySlotCount"};
  EXPECT_EQ(keys, expected);
  // Keys() has to list the same names in the same order, so a new field must be added to this list
  // as well.
  EXPECT_EQ(UserData::Keys(), expected);
}

// Searches the raw text, since parsing would hide the very forms being checked. The enum is stored
// as its number, integer map keys become strings, and maps and lists keep insertion order, so
// challenge 5 comes before 0.
TEST(UserDataSave, WritesValuesInTheirJsonForms) {
  UserData u = FullRecord();
  std::string text = u.Serialize();
  EXPECT_NE(text.find("\"emlvt\":3,"), std::string::npos);
  EXPECT_NE(text.find("\"difficultyLvs\":{\"5\":3,\"0\":1}"), std::string::npos);
  EXPECT_NE(text.find("\"skins\":[1014,2006,3001,4001,1020,1003]"), std::string::npos);
  EXPECT_NE(text.find("\"homeHouses\":{\"2_5\":{\"lv\":3,\"puttime\":1703300000000},\"1_3\":{"), std::string::npos);
  // The float must be written in its short form. Widened to double first, 0.1f would come out as
  // 0.10000000149011612.
  EXPECT_NE(text.find("\"resultSkinCount\":0.1,"), std::string::npos);
  EXPECT_NE(text.find("\"houseFirstGetCoin\":[\"2_5\"]"), std::string::npos);
  // A whole float keeps its fraction, so zero is 0.0 and not 0.
  EXPECT_NE(UserData().Serialize().find("\"resultCoinCount\":0.0,"), std::string::npos);
}

// Empty text has its own status, which lets a caller tell an empty save from a damaged one.
TEST(UserDataSave, EmptyTextKeepsTheDefaults) {
  UserData u;
  EXPECT_EQ(u.Deserialize("").status, UserDataLoad::Status::Empty);
  EXPECT_EQ(u.Serialize(), UserData().Serialize());
}

TEST(UserDataSave, TextThatIsNotAnObjectIsDamagedAndChangesNothing) {
  // The first text breaks off after a readable coin value, and that 12 must not reach the record.
  // The last four are valid JSON, but not objects.
  for (const char* text : {"{\"coin\":12", "not json", "[1,2]", "42", "\"basedata\"", "null"}) {
    SCOPED_TRACE(text);
    UserData u;
    UserDataLoad r = u.Deserialize(text);
    EXPECT_EQ(r.status, UserDataLoad::Status::Damaged);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(u.Serialize(), UserData().Serialize());
  }
}

// One stored member at a time: what the field holds afterwards, and whether it was set back.
struct ReadCase {
  const char* member;  // JSON text of one member
  // The key to read back, and also the one name that rejected may hold.
  const char* field;
  const char* expected;  // the field's JSON value after loading
  // Also true when a container was loaded only in part.
  bool rejected;
};

// Loaded skins get 1014 appended when it is missing, so [2006] becomes [2006,1014]. Duplicates are
// dropped, but an unknown id such as 5 stays, because the reader doesn't consult the tables.
// Integers must fit 32 bits where the field does, so 4294967296 is refused for coin, and 1e300
// fits a double but not the float field. Skin slots check their id band: 2006 is no car.
// Overflowing digits inside a string remain plain text, even after an escaped quote.
TEST(UserDataSave, ReaderTable) {
  const ReadCase cases[] = {
      // Accepted as stored.
      {"\"coin\":0", "coin", "0", false},
      {"\"language\":\"Deutsch\"", "language", "\"Deutsch\"", false},
      {"\"emlvt\":2", "emlvt", "2", false},
      {"\"skins\":[2006]", "skins", "[2006,1014]", false},
      {"\"skins\":[]", "skins", "[1014]", false},
      {"\"skins\":[1014,1014,5]", "skins", "[1014,5]", false},
      {"\"homeHouses\":{\"1_3\":{\"lv\":2}}", "homeHouses", "{\"1_3\":{\"lv\":2,\"puttime\":0}}", false},
      {"\"homeHouses\":{\"1_3\":{\"puttime\":5,\"x\":1,\"lv\":1}}", "homeHouses", "{\"1_3\":{\"lv\":1,\"puttime\":5}}",
       false},
      {"\"difficultyLvs\":{\"0\":3,\"1\":0}", "difficultyLvs", "{\"0\":3,\"1\":0}", false},
      {"\"resultCoinCount\":3", "resultCoinCount", "3.0", false},
      {"\"loginTime\":1703203200000", "loginTime", "1703203200000", false},
      {"\"signDays\":7", "signDays", "7", false},
      // Wrong kind: the default stays.
      {"\"coin\":\"100\"", "coin", "500", true},
      {"\"coin\":[100]", "coin", "500", true},
      {"\"coin\":12.5", "coin", "500", true},
      {"\"coin\":4294967296", "coin", "500", true},
      {"\"music\":0", "music", "true", true},
      {"\"language\":7", "language", "\"English\"", true},
      {"\"skins\":{\"a\":1}", "skins", "[1014,2006,3001,4001]", true},
      {"\"homeHouses\":[1]", "homeHouses", "{}", true},
      {"\"loginTime\":\"soon\"", "loginTime", "0", true},
      {"\"resultSkinCount\":true", "resultSkinCount", "0.0", true},
      // Out of range: the default stays.
      {"\"coin\":-5", "coin", "500", true},
      {"\"ticket\":-1", "ticket", "0", true},
      {"\"sock\":-1", "sock", "0", true},
      {"\"emlvt\":4", "emlvt", "0", true},
      {"\"emlvt\":-1", "emlvt", "0", true},
      {"\"lv\":-3", "lv", "0", true},
      {"\"ordinarylv\":-1", "ordinarylv", "0", true},
      {"\"homeId\":0", "homeId", "1", true},
      {"\"signDays\":8", "signDays", "0", true},
      {"\"skincar\":2006", "skincar", "1014", true},
      {"\"skinrole\":5001", "skinrole", "4001", true},
      {"\"loginTime\":-1", "loginTime", "0", true},
      {"\"resultSkinCount\":-1", "resultSkinCount", "0.0", true},
      {"\"resultCoinCount\":1e300", "resultCoinCount", "0.0", true},
      {"\"totalAdRevenue\":-0.5", "totalAdRevenue", "0.0", true},
      // A number no double can hold is that one field absent.
      {"\"coin\":1e309", "coin", "500", true},
      {"\"totalAdRevenue\":-1e309", "totalAdRevenue", "0.0", true},
      {"\"loginTime\":1e400", "loginTime", "0", true},
      {"\"skins\":[2006,1e309]", "skins", "[2006,1014]", true},
      {"\"language\":\"1e309\"", "language", "\"1e309\"", false},
      {"\"language\":\"a\\\"1e309\"", "language", "\"a\\\"1e309\"", false},
      // Containers keep their good entries and skip the bad ones.
      {"\"skins\":[2006,\"x\",1.5,3001]", "skins", "[2006,3001,1014]", true},
      {"\"difficultyLvs\":{\"0\":3,\"one\":1,\"2\":\"x\",\"3 \":1}", "difficultyLvs", "{\"0\":3}", true},
      {"\"homeHouses\":{\"1_1\":{\"lv\":\"2\"},\"1_2\":{\"lv\":2},\"1_3\":5}", "homeHouses",
       "{\"1_2\":{\"lv\":2,\"puttime\":0}}", true},
      {"\"houseFirstGetCoin\":[\"1_1\",2]", "houseFirstGetCoin", "[\"1_1\"]", true},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.member);
    UserData u;
    UserDataLoad r = u.Deserialize(std::string("{") + c.member + "}");
    // A bad value must never turn the whole text into a damaged one.
    ASSERT_EQ(r.status, UserDataLoad::Status::Loaded);
    // Reading back through Serialize shows the value as the next save would store it.
    ojson o = ojson::parse(u.Serialize());
    EXPECT_EQ(o[c.field].dump(), c.expected);
    EXPECT_EQ(!r.rejected.empty(), c.rejected);
    if (c.rejected) {
      // The name appears once however many entries were skipped: difficultyLvs loses three of its
      // four entries and is still listed a single time.
      EXPECT_EQ(r.rejected, std::vector<std::string>{c.field});
    }
  }
}

// 1e309 is above the largest double, about 1.8e308, and the JSON library's parser fails the whole
// text on such a number. The loader must therefore deal with it so that coin before it and ticket
// after it survive. The one inside the unknown member is dropped without being reported.
TEST(UserDataSave, AnOverflowingNumberCostsOnlyItsField) {
  UserData u;
  UserDataLoad r = u.Deserialize("{\"coin\":1234,\"resultCoinCount\":1e309,\"future\":[1e999],\"ticket\":7}");
  ASSERT_EQ(r.status, UserDataLoad::Status::Loaded);
  EXPECT_EQ(r.rejected, std::vector<std::string>{"resultCoinCount"});
  EXPECT_EQ(u.coin, 1234);
  EXPECT_EQ(u.ticket, 7);
}

// Names are case-sensitive: "Coin" is an unknown member and is ignored, so the rejected entry
// comes from "coin" with -1. Fields missing from the text keep their defaults.
TEST(UserDataSave, UnknownMembersAndMissingFieldsLeaveTheRestAlone) {
  UserData u;
  UserDataLoad r = u.Deserialize("{\"Coin\":1,\"future\":{\"a\":[1]},\"ticket\":9,\"coin\":-1,\"sock\":3}");
  EXPECT_EQ(r.rejected, std::vector<std::string>{"coin"});
  EXPECT_EQ(u.coin, 500);
  EXPECT_EQ(u.ticket, 9);
  EXPECT_EQ(u.sock, 3);
  EXPECT_EQ(u.skins.Count(), 4u);
  EXPECT_EQ(u.homeId, 1);
}

}  // namespace
}  // namespace unpark

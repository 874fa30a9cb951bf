#pragma once
// The player's whole persistent record: one live instance for the process (`UserData::user`),
// saved as one JSON object under "basedata" by DataManager.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/WorldStatic.h"
#include "progress/record/OrderedSet.h"
#include "tables/EmLvType.h"

namespace unpark {

class RecordRules;
struct TSkin;
struct TOrdinaryLv;

// One built house of the home city.
struct _House {
  int32_t lv = 0;
  int64_t puttime = 0;  // ms; coin production is counted from here
  bool operator==(const _House&) const = default;
};

// What a load found.
struct UserDataLoad {
  enum class Status { Empty, Loaded, Damaged };
  Status status = Status::Empty;
  std::string error;                  // why the text could not be read (Damaged)
  std::vector<std::string> rejected;  // members treated as absent, or containers with skipped entries
};

class UserData {
 public:
  struct UserSlot;
  static WorldPtr<std::unique_ptr<UserData>, UserSlot> user;
  // Build switches for testing builds; never changed while the game runs.
  static constexpr bool gametest = false;
  static constexpr bool blvtest = false;
  static constexpr int32_t qualityfps = 0;

  // The tables as the record sees them (map counts, known homes and skins); accepts everything
  // until the tables are loaded. Tests replace it.
  struct RulesSlot;
  static WorldPtr<std::shared_ptr<const RecordRules>, RulesSlot> rules;
  // A draw in [lo, hi), hi excluded; the game's generator once it is set, tests replace it.
  struct RandomSlot;
  static WorldValue<std::function<int32_t(int32_t, int32_t)>, RandomSlot> randomInt;

  static constexpr int64_t home_house_putcoin = 3600000;  // ms until a new house first produces

  // Saved fields, in the order they are written.
  int32_t coin = 500;
  bool music = true;
  bool sound = true;
  bool vibration = true;
  std::string language = "English";
  EmLvType emlvt = EmLvType::ORDINARY;
  int32_t lv = 0;
  int32_t ordinarylv = 0;
  int32_t bosslv = 0;
  int32_t bigcarlv = 0;
  int32_t skincar = 1014;
  int32_t skinscenery = 2006;
  int32_t skinexhaust = 3001;
  int32_t skinrole = 4001;
  OrderedSet<int32_t> skins;
  OrderedSet<int32_t> notSkins;
  OrderedSet<int32_t> newMarks;
  float resultSkinCount = 0;
  int32_t resultCoinId = 0;
  float resultCoinCount = 0;
  OrderedMap<int32_t, int32_t> difficultyLvs;
  OrderedSet<int32_t> novices;
  int32_t playSlotCount = 0;
  int64_t clickSlotBuyBtnTime = 0;
  OrderedSet<int32_t> tasks;
  float tointerstitialtime = 0;
  int64_t loginTime = 0;
  int32_t ticket = 0;
  int32_t taskPassOrdinaryLevel = 0;
  int32_t passDifficultyCount = 0;
  int32_t signDays = 0;
  int64_t signTime = 0;
  bool isSwipeScreen = false;
  int64_t onelongtime = 0;
  int32_t onegamefps = 0;
  bool sysupdate = false;
  OrderedMap<int32_t, int32_t> skinPiece;
  OrderedSet<int32_t> taskInfo;
  bool isGetHomeCoin = false;
  bool isSpendCoin = false;
  int32_t resultCoinShowCount = 0;
  bool isShowBoxNovice = false;
  OrderedSet<int32_t> taskExtraReward;
  OrderedSet<int32_t> difficultyLvExtraReward;
  int32_t taskExtraRewardCount = 0;
  int32_t taskExtraRewardScore = 0;
  int32_t sock = 0;
  int32_t dailySock = 0;
  int32_t sockSum = 0;
  int32_t christmasQuotaTicket = 0;
  int32_t christmasQuotaCoin = 0;
  std::string firstInstallDay;
  std::string intervalDay;
  std::string curPhase2Day;
  double totalAdRevenue = 0;
  int32_t homeId = 1;
  int32_t homeExps = 0;
  OrderedMap<std::string, _House> homeHouses;
  OrderedSet<std::string> houseFirstGetCoin;
  int32_t taskPlaySlotCount = 0;  // playSlotCount at today's reset: the spins task counts from here

  UserData();
  UserData(const UserData&) = default;
  UserData& operator=(const UserData&) = default;

  // The compact JSON text of the record.
  std::string Serialize() const;
  // Fills the record from a saved text. Text that is not a JSON object leaves the record as it
  // was and reports Damaged; a member of the wrong kind or out of range keeps its default.
  UserDataLoad Deserialize(const std::string& json);
  // Checks values that need the tables and maps; returns the names of the fields set back.
  std::vector<std::string> ApplyRules(const RecordRules& rules);

  bool IsCurSkin(int32_t id) const;
  void SetCurSkin(int32_t id);
  bool IsNotReceiveSkin(int32_t id) const { return notSkins.Contains(id); }
  bool IsReceiveSkin(int32_t id) const { return skins.Contains(id); }
  bool IsBeSkin(int32_t id) const { return skins.Contains(id) || notSkins.Contains(id); }
  void AddNotSkin(int32_t id) { notSkins.Add(id); }
  void AddSkin(int32_t id);
  void AddReceiveSkin(int32_t id);
  bool IsNewMark(int32_t id) const { return newMarks.Contains(id); }
  void RemoveNewMark(int32_t id) { newMarks.Remove(id); }

  std::shared_ptr<const TSkin> GetCurBarTolvSkin() const;
  std::shared_ptr<const TOrdinaryLv> GetCurBarTolvCoin() const;
  int32_t GetCurLvCoin() const;

  int32_t GetDifficultyStar(int32_t lv) const;
  void SetDifficultyStar(int32_t lv, int32_t star);
  void UnLookDifficulty(int32_t lv);

  bool IsClickSlotBuyBtnFirst() const;
  void SetClickSlotBuyBtnTime();

  // The day-change check; true when the day was reset.
  bool InitFirstLogin();
  bool IsCanSignIn() const;
  void GetHomeLvexp(int32_t& lv, int32_t& prexp, int32_t& lvexp) const;

  static std::string HouseKey(int32_t homeId, int32_t no);
  _House* FindHouse(int32_t homeId, int32_t no);
  void BuildHouse(int32_t homeId, int32_t no, int32_t lv);
  bool IsHouseFirstGetCoin(int32_t homeId, int32_t no) const;
  void SetHouseFirstGetCoin(int32_t homeId, int32_t no);

  int32_t GetSkinPiece(int32_t id) const;
  void AddSkinPiece(int32_t id, int32_t count) { skinPiece[id] = count; }
  void RemoveSkinPiece(int32_t id) { skinPiece.Remove(id); }

  bool IsCanGetTask() const;
  void CreateTask();

  // The saved member names, in order.
  static std::vector<std::string> Keys();

 private:
  void __Init();
};

}  // namespace unpark

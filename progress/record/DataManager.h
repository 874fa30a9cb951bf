#pragma once
// Owns the save cycle of the player record: creates `UserData::user` from the stored copy, and
// writes the whole record under "basedata" at most once per timer period after any "syncdata".
#include <cstdint>
#include <functional>
#include <string>

#include "engine/WorldStatic.h"
#include "framework/MonoSingleton.h"
#include "progress/record/UserData.h"

namespace unpark {

class DataManager : public MonoSingleton<DataManager> {
 public:
  static constexpr const char* kTypeName = "DataManager";
  static constexpr const char* kSaveKey = "basedata";
  static constexpr const char* kDamagedPrefix = "basedata.damaged.";
  static constexpr float kSavePeriod = 0.03f;
  // Shown to the player once when the stored progress could not be read.
  static constexpr const char* kLoadProblemText =
      "Your saved progress could not be read, so the game starts afresh. The old save was kept.";

  // The game language matching the device's system language, or empty; set by localisation.
  struct SysLanguageSlot;
  static WorldValue<std::function<std::string()>, SysLanguageSlot> s_sysToGameLanguage;

  // Creates and loads the record, installs the save cycle, adopts the system language once.
  void Init();
  // Writes the record now.
  void SaveData();
  // Removes the stored copy; the live record is unchanged.
  void DeleteData();
  // Writes a request that has not reached a timer firing yet (normal exit).
  void Flush();
  static void FlushIfRunning();
  // Checks the record against the loaded tables and maps (UserData::rules); values set back are
  // logged and saved.
  void ApplyTableRules();

  // True once, after a load that could not read the stored copy; the UI shows kLoadProblemText.
  bool TakeLoadProblem();
  bool HasLoadProblem() const { return bLoadProblem; }

  bool bPending = false;
  int32_t saveCount = 0;  // writes made, for diagnostics
  std::string damagedKey;  // where an unreadable copy was kept, if any
  UserDataLoad lastLoad;

 private:
  void OnSyncData() { bPending = true; }
  void KeepDamaged(const std::string& text);
  void Write(bool wait);

  bool bLoadProblem = false;
  bool bLoadProblemTold = false;
  // Set when the store could not be read: writing defaults over it could destroy good progress.
  bool bSaveBlocked = false;
  bool bSkipTold = false;
  bool bBusyTold = false;
};

}  // namespace unpark

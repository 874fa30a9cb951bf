/*
 * Loads the player record at start and saves it in batches. A "syncdata" event only raises
 * bPending; the timer installed by Init sees the flag and writes the whole record, so many changes
 * within one period cost one write. Init must come first, since it creates the record and installs
 * both. A store that cannot be read blocks saving for the run, a damaged record is first copied to
 * another key, and a busy file is tried again later.
 */
#include "progress/record/DataManager.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/record/DayClock.h"

namespace unpark {

WorldValue<std::function<std::string()>, DataManager::SysLanguageSlot> DataManager::s_sysToGameLanguage;

namespace {
std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}
}  // namespace

void DataManager::Init() {
  Log::Info("DataManager---Init--1");
  UserData::user = std::make_unique<UserData>();
  // State of an earlier load must not carry over: a stale bSaveBlocked would stop the saves of
  // this run.
  bPending = false;
  bSaveBlocked = false;
  bSkipTold = false;
  bLoadProblem = false;
  bLoadProblemTold = false;
  damagedKey.clear();

  std::string text;
  PrefsRead read = Prefs::Read(kSaveKey, text);
  if (read == PrefsRead::Failed) {
    Log::Error("DataManager: the stored preferences cannot be read; playing from the defaults, nothing is saved");
    bSaveBlocked = true;
    bLoadProblem = true;
    text.clear();
  }
  lastLoad = UserData::user->Deserialize(read == PrefsRead::Found ? text : "");
  if (lastLoad.status == UserDataLoad::Status::Damaged) {
    // Done before the save cycle is installed below, so no timed save can overwrite the damaged
    // text before it is copied.
    KeepDamaged(text);
    bLoadProblem = true;
  } else if (!lastLoad.rejected.empty()) {
    // Only the listed values fall back to defaults, so this is logged but does not count as a load
    // problem to show the player.
    Log::Error("DataManager: stored values out of range, defaults used for: " + Join(lastLoad.rejected));
  }
  Log::Info("DataManager---Init--2");

  LocalEvent::On("syncdata", "DataManager::OnSyncData", [this]() { OnSyncData(); }, this);
  UIBase::AddTime(
      [this]() {
        if (!bPending) return;
        // Cleared before the save, because Write raises it again when the file is busy; clearing
        // it afterwards would lose that retry.
        bPending = false;
        SaveData();
      },
      kSavePeriod, this, "DataManager_save");

  UserData& u = *UserData::user;
  // The flag is part of the record, so the system language is adopted once and does not replace a
  // language chosen later.
  if (!u.sysupdate) {
    u.sysupdate = true;
    std::string lang = s_sysToGameLanguage ? s_sysToGameLanguage() : std::string();
    if (!lang.empty()) u.language = lang;
    // Sent after the listener above is registered; any earlier and the request to save would go
    // unheard.
    LocalEvent::Send("syncdata");
  }
  Log::Info("DataManager---Init--3");
}

void DataManager::KeepDamaged(const std::string& text) {
  std::string key = kDamagedPrefix + std::to_string(DayClock::NowMs());
  // If the millisecond's key is taken, a counter is appended: after "basedata.damaged.5000" comes
  // "basedata.damaged.5000.1". An older copy is thus never overwritten.
  for (int i = 1; Prefs::HasKey(key); ++i) key = kDamagedPrefix + std::to_string(DayClock::NowMs()) + "." + std::to_string(i);
  if (Prefs::SetString(key, text)) {
    damagedKey = key;
    Log::Error("DataManager: the saved record could not be read (" + lastLoad.error + "); kept under " + key +
               ", playing from the defaults");
  } else {
    // Without a copy elsewhere the damaged text must not be overwritten.
    bSaveBlocked = true;
    Log::Error("DataManager: the saved record could not be read (" + lastLoad.error +
               ") nor kept aside; playing from the defaults, nothing is saved");
  }
}

void DataManager::SaveData() { Write(false); }

void DataManager::Write(bool wait) {
  if (!UserData::user) return;
  if (bSaveBlocked) {
    // Every save is skipped for the rest of the run; saying so once is enough.
    if (!bSkipTold) Log::Error("DataManager: save skipped, the stored record could not be read at start");
    bSkipTold = true;
    return;
  }
  // Never wait for another writer inside the frame: a busy file is tried again next period.
  if (Prefs::SetString(kSaveKey, UserData::user->Serialize(), wait)) {
    ++saveCount;
    bBusyTold = false;
  } else if (Prefs::LastWriteBusy()) {
    // Puts the request back, so the next timer firing tries again. The message appears once per
    // busy spell, as a successful write resets bBusyTold.
    bPending = true;
    if (!bBusyTold) Log::Error("DataManager: the save file is being written by another program; saving later");
    bBusyTold = true;
  }
}

void DataManager::DeleteData() { Prefs::DeleteKey(kSaveKey); }

void DataManager::Flush() {
  if (!bPending) return;
  bPending = false;
  // Leaving: this is the last chance, so wait for another writer.
  Write(true);
}

void DataManager::FlushIfRunning() {
  // Existing may give null, in which case there is nothing to flush.
  if (DataManager* dm = Existing()) dm->Flush();
}

void DataManager::ApplyTableRules() {
  // Needs both the record and the tables; with either absent the check does nothing.
  if (!UserData::user || !UserData::rules) return;
  std::vector<std::string> reset = UserData::user->ApplyRules(*UserData::rules);
  // Without a correction the record is unchanged, so no save is requested.
  if (reset.empty()) return;
  Log::Error("DataManager: stored values unknown to the tables, set back for: " + Join(reset));
  LocalEvent::Send("syncdata");
}

bool DataManager::TakeLoadProblem() {
  if (!bLoadProblem || bLoadProblemTold) return false;
  // Only the telling is used up; HasLoadProblem stays true.
  bLoadProblemTold = true;
  return true;
}

}  // namespace unpark

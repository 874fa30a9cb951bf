/*
 * Connects the player's record to the wallet, settings, sound and board code through callbacks, so
 * those parts needn't know UserData. The record hooks fetch the record on each call and thus
 * follow a replaced one. The board sync copies the record to the board on events and takes the
 * board's change back, and the start-up loads extend or replace the default steps.
 */
#include "progress/startup/AppWiring.h"

#include "board/Game.h"
#include "board/GameRecord.h"
#include "framework/AudioSettings.h"
#include "framework/BypassAudioManager.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/Wallet.h"
#include "framework/ui/AtlasSprites.h"
#include "framework/ui/UISound.h"
#include "progress/screens/GameScene.h"
#include "progress/startup/StartupLoads.h"
#include "progress/record/UserData.h"

namespace unpark {
namespace {

// Creates an empty record on first use, so a hook called early still has one to work on. Don't
// keep the reference, as the record behind it can be replaced.
UserData& U() {
  if (!UserData::user) UserData::user = std::make_unique<UserData>();
  return *UserData::user;
}

// The wallet hooks dereference this result unchecked, so a new currency needs its case here.
int32_t* Amount(Currency c) {
  switch (c) {
    case Currency::Coin: return &U().coin;
    case Currency::Ticket: return &U().ticket;
    case Currency::Sock: return &U().sock;
  }
  return nullptr;
}

}  // namespace

void AppWiring::SyncBoardRecord() { SyncGameRecord(); }

void AppWiring::InstallRecordHooks() {
  Wallet::Hooks w;
  w.get = [](Currency c) { return *Amount(c); };
  w.set = [](Currency c, int v) { *Amount(c) = v; };
  // Only earned socks are counted: 5 of them add 5 to both the daily and the overall total. The
  // balance itself changes through w.set.
  w.earned = [](Currency c, int amount) {
    if (c != Currency::Sock) return;
    U().dailySock += amount;
    U().sockSum += amount;
  };
  w.getSpentCoin = [] { return U().isSpendCoin; };
  w.setSpentCoin = [](bool on) { U().isSpendCoin = on; };
  w.sockTotals = [] { return std::make_pair(int(U().dailySock), int(U().sockSum)); };
  Wallet::SetHooks(std::move(w));

  PlayerSettings::Hooks s;
  s.get = [](PlayerSettings::Key k) {
    switch (k) {
      case PlayerSettings::Key::Music: return U().music;
      case PlayerSettings::Key::Sound: return U().sound;
      case PlayerSettings::Key::Vibration: return U().vibration;
    }
    return true;
  };
  s.set = [](PlayerSettings::Key k, bool on) {
    switch (k) {
      case PlayerSettings::Key::Music: U().music = on; break;
      case PlayerSettings::Key::Sound: U().sound = on; break;
      case PlayerSettings::Key::Vibration: U().vibration = on; break;
    }
  };
  PlayerSettings::SetHooks(std::move(s));

  // These ask PlayerSettings at each call, so a switched setting counts from the next sound on.
  AudioSettings::Get().soundOn = [] { return PlayerSettings::Get(PlayerSettings::Key::Sound); };
  AudioSettings::Get().musicOn = [] { return PlayerSettings::Get(PlayerSettings::Key::Music); };
  UISound::SetPlayer([](const std::string& name) { UIBase::PlaySound(name); });
  AtlasSprites::Install();
}

void AppWiring::InstallBoardSync() {
  // The board's view follows every change of the record, and hands back what the board changes.
  GameRecord::Cur().onChanged = [] {
    // Taken into the record before the event, because "syncdata" runs SyncBoardRecord, which
    // brings the record to the board.
    U().isShowBoxNovice = GameRecord::Cur().isShowBoxNovice;
    LocalEvent::Send("syncdata");
  };
  // The first sync is made by hand, since the handlers below run only on a later event.
  SyncBoardRecord();
  // Registered before the level controller exists, so these run before it builds a level.
  for (const char* ev : {"syncdata", "start_game", "reset_game"})
    LocalEvent::On(ev, "AppWiring::SyncBoardRecord", [] { SyncBoardRecord(); }, UIBase::Ins());
}

void AppWiring::InstallStartupLoads() {
  // The default parses every template (so a damaged one stops start-up naming its file); the
  // window manager then caches its base set.
  StartupLoads::Set("templates", [](StartupDone done, StartupFail fail) {
    // `done` is handed on to LoadBase, so the step counts as finished only after both parts, and a
    // failed parse never reaches the window manager.
    StartupLoads::Default("templates")([done] { UIBase::Ins()->LoadBase(done); }, fail);
  });
  // Chained in the same way: Game::LoadPre starts once the default step has finished.
  StartupLoads::Set("models", [](StartupDone done, StartupFail fail) {
    StartupLoads::Default("models")([done] { Game::LoadPre(done); }, fail);
  });
  // Replaces the default step altogether and has no use for the failure callback.
  StartupLoads::Set("sounds", [](StartupDone done, StartupFail) { BypassAudioManager::Ins()->Load(done); });
}

}  // namespace unpark

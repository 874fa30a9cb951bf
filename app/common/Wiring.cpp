#include "app/common/Wiring.h"

#include "app/common/AppSetup.h"
#include "board/Game.h"
#include "board/GameRecord.h"
#include "board/SeasonDates.h"
#include "engine/AssetPath.h"
#include "features/BoxNoviceUI.h"
#include "features/NoviceManager.h"
#include "features/NoviceUI.h"
#include "framework/AudioSettings.h"
#include "framework/Amounts.h"
#include "framework/BypassAudioManager.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/Wallet.h"
#include "framework/ui/AtlasSprites.h"
#include "framework/ui/UISound.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameScene.h"
#include "progress/screens/GameUIServices.h"
#include "progress/startup/StartupLoads.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/StartupServices.h"
#include "tables/MapConfig.h"

namespace unpark {
namespace {

UserData& U() {
  if (!UserData::user) UserData::user = std::make_unique<UserData>();
  return *UserData::user;
}

int32_t* Amount(Currency c) {
  switch (c) {
    case Currency::Coin: return &U().coin;
    case Currency::Ticket: return &U().ticket;
    case Currency::Sock: return &U().sock;
  }
  return nullptr;
}

void InstallRecordHooks() {
  Wallet::Hooks w;
  w.get = [](Currency c) { return *Amount(c); };
  w.set = [](Currency c, int v) { *Amount(c) = v; };
  w.earned = [](Currency c, int amount) {
    if (c != Currency::Sock) return;
    U().dailySock = AddSaturated(U().dailySock, amount);
    U().sockSum = AddSaturated(U().sockSum, amount);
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

  AudioSettings::Get().soundOn = [] { return PlayerSettings::Get(PlayerSettings::Key::Sound); };
  AudioSettings::Get().musicOn = [] { return PlayerSettings::Get(PlayerSettings::Key::Music); };
  UISound::SetPlayer([](const std::string& name) { UIBase::PlaySound(name); });
  AtlasSprites::Install();
}

// What the board reads of the record, as it stands when asked. Before the record is read (no
// record yet) a level plays a first start.
GameRecord BoardRecord() {
  const UserData* u = UserData::user.get();
  if (!u) return GameRecord{};
  GameRecord r;
  r.emlvt = u->emlvt;
  r.lv = u->lv;
  r.ordinarylv = u->ordinarylv;
  r.skincar = u->skincar;
  r.skinscenery = u->skinscenery;
  r.skinexhaust = u->skinexhaust;
  r.skinrole = u->skinrole;
  r.dailySock = u->dailySock;
  r.sockSum = u->sockSum;
  r.isShowBoxNovice = u->isShowBoxNovice;
  r.noviceLv1Pending = GameUIServices::IsNovice(0);
  r.noviceLv2Pending = GameUIServices::IsNovice(1);
  r.noviceLv3Pending = GameUIServices::IsNovice(2);
  r.canSignToday = u->IsCanSignIn();
  return r;
}

void InstallBoardRecord() {
  GameRecord::SetSource(&BoardRecord);
  GameRecord::SetWriteBack([](const GameRecord& changed) {
    U().isShowBoxNovice = changed.isShowBoxNovice;
    LocalEvent::Send("syncdata");
  });
  // The same record's level, without asking the tutorial.
  MapConfig::Ins().SetCurLevelSource([] {
    const UserData* u = UserData::user.get();
    return u ? std::pair{u->emlvt, u->lv} : std::pair{EmLvType::ORDINARY, 0};
  });
}

void InstallStartupLoads() {
  // The default parses every template (so a damaged one stops start-up naming its file); the
  // window manager then caches its base set.
  StartupLoads::Set("templates", [](StartupDone done, StartupFail fail) {
    StartupLoads::Default("templates")([done] { UIBase::Ins()->LoadBase(done); }, fail);
  });
  // The first start's skins: each level loads what its own skins need on top when it is built.
  StartupLoads::Set("models", [](StartupDone done, StartupFail fail) {
    StartupLoads::Default("models")([done] { Game::LoadPre(GameRecord{}, done); }, fail);
  });
  // --maps: the designer's file stands in for the packaged one, checked by the same rules.
  if (const std::string& file = AppSetup::MapsFile(); !file.empty()) {
    StartupLoads::Set("maps", [file](StartupDone done, StartupFail fail) {
      auto text = AssetPath::ReadFile(file);
      if (!text) return fail(file + ": cannot read the file");
      if (auto e = MapConfig::Parse(*text, file, MapConfig::Ins().mapTiles)) return fail(e->ToString());
      done();
    });
  }
  StartupLoads::Set("sounds", [](StartupDone done, StartupFail) { BypassAudioManager::Ins()->Load(done); });
  // The season dates come with the tables: dates that cannot be read stop start-up like a bad row.
  StartupLoads::Set("tables", [](StartupDone done, StartupFail fail) {
    StartupLoads::Default("tables")([done, fail] {
      std::string path = "config/season", error = "cannot be read";
      auto text = AssetPath::ReadText("config/season", &path);
      auto season = text ? SeasonDates::Parse(*text, "christmas", &error) : std::nullopt;
      if (!season) return fail(path + ": " + error);
      SeasonDates::SetChristmas(*season);
      done();
    }, fail);
  });
  StartupServices::Install([] { NoviceManager::Ins()->Init(); });
}

void InstallLevelScreens() {
  GameUIServices s;
  s.runAd = [](EmAdType type, std::function<void()> funCl) { AdManager::Ins()->RunAd(type, std::move(funCl)); };
  s.initAd = [] { AdManager::Ins()->InitAd(); };
  s.sendEvent = [](const std::string& name) { AnalyticsManager::Ins()->SendEvent(name); };
  s.isNovice = [](int32_t step) { return NoviceManager::Ins()->IsNovice(step); };
  GameUIServices::Set(std::move(s));
  NoviceUI::RegisterBehaviour();
  BoxNoviceUI::RegisterBehaviour();
  AppSetup::SetGameSceneBuilder(&BuildGameScene);
}

}  // namespace

void InstallWiring(WiringFor what) {
  InstallRecordHooks();
  // A level opened straight away names itself (LevelScene) and plays without the screens.
  if (what == WiringFor::DirectLevel) return;
  InstallBoardRecord();
  InstallStartupLoads();
  InstallLevelScreens();
}

}  // namespace unpark

#pragma once
// The settings dialog ("prefabs/settingui"): music, sound and vibration switches and the way to the
// language list. Each switch is a pair of buttons: "turnOn", shown while the setting is off, and
// "turnOff", shown while it is on.
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/Wallet.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class SettingUI final : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "SettingUI";
  struct Pair {
    NodeRef on, off;  // the button that turns it on, and the one that turns it off
  };
  Pair musicBtn, soundBtn, vibrationBtn;
  NodeRef languageBtn;

  void Start() override;
  void OnMusicOnBtn() { Switch(PlayerSettings::Key::Music, true); }
  void OnMusicOffBtn() { Switch(PlayerSettings::Key::Music, false); }
  void OnSoundOnBtn() { Switch(PlayerSettings::Key::Sound, true); }
  void OnSoundOffBtn() { Switch(PlayerSettings::Key::Sound, false); }
  void OnVibrationOnBtn() { Switch(PlayerSettings::Key::Vibration, true); }
  void OnVibrationOffBtn() { Switch(PlayerSettings::Key::Vibration, false); }
  void OnLanguageBtn();
  void OnCloseBtn();
  void OnBackAction() override { OnCloseBtn(); }
  std::string TypeName() const override { return kTypeName; }

 private:
  Pair& PairOf(PlayerSettings::Key k);
  void Show(PlayerSettings::Key k, bool on);
  void Switch(PlayerSettings::Key k, bool on);
};

}  // namespace unpark

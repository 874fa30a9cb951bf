/*
 * Connects the dialog's buttons to the player settings and keeps each on/off pair in step with
 * them. Start finds the nodes by name, binds the click handlers and shows the current values. A
 * later click goes through Switch, which updates the pair and then stores the setting.
 */
#include "framework/ui/SettingUI.h"

#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"

namespace unpark {
namespace {
SettingUI::Pair FindPair(Node* root, const char* row) {
  Node* r = root->FindDeep(row);
  // A missing row yields an empty pair, which Bind and Show both skip, so a layout may leave a
  // switch out.
  if (!r) return {};
  return {NodeRef(r->FindChild("turnOn")), NodeRef(r->FindChild("turnOff"))};
}
}  // namespace

SettingUI::Pair& SettingUI::PairOf(PlayerSettings::Key k) {
  switch (k) {
    case PlayerSettings::Key::Music: return musicBtn;
    case PlayerSettings::Key::Sound: return soundBtn;
    case PlayerSettings::Key::Vibration: return vibrationBtn;
  }
  // Reached only by a key not listed above; the function must still return a reference to a real
  // pair.
  return musicBtn;
}

void SettingUI::Start() {
  musicBtn = FindPair(node(), "music");
  soundBtn = FindPair(node(), "sound");
  vibrationBtn = FindPair(node(), "vibration");
  languageBtn = node()->FindDeep("languageBtn");
  // The listeners hold a bare this, so they must not be called after this component is gone.
  NewButton::Bind(musicBtn.on.get(), [this] { OnMusicOnBtn(); });
  NewButton::Bind(musicBtn.off.get(), [this] { OnMusicOffBtn(); });
  NewButton::Bind(soundBtn.on.get(), [this] { OnSoundOnBtn(); });
  NewButton::Bind(soundBtn.off.get(), [this] { OnSoundOffBtn(); });
  NewButton::Bind(vibrationBtn.on.get(), [this] { OnVibrationOnBtn(); });
  NewButton::Bind(vibrationBtn.off.get(), [this] { OnVibrationOffBtn(); });
  NewButton::Bind(languageBtn.get(), [this] { OnLanguageBtn(); });
  NewButton::Bind(node()->FindDeep("closeBtn"), [this] { OnCloseBtn(); });
  // Uses Show rather than Switch: opening the dialog only displays the settings and must not store
  // them again.
  for (auto k : {PlayerSettings::Key::Music, PlayerSettings::Key::Sound, PlayerSettings::Key::Vibration})
    Show(k, PlayerSettings::Get(k));
}

void SettingUI::Show(PlayerSettings::Key k, bool on) {
  Pair& p = PairOf(k);
  if (Node* n = p.on.get()) n->SetActive(!on);
  if (Node* n = p.off.get()) n->SetActive(on);
}

void SettingUI::Switch(PlayerSettings::Key k, bool on) {
  Show(k, on);
  PlayerSettings::Set(k, on);  // sends "syncdata"
}

void SettingUI::OnLanguageBtn() { UIBase::Ins()->ShowPOPWin("prefabs/languageui"); }
void SettingUI::OnCloseBtn() { UIBase::Ins()->ClosePOPWin(); }

}  // namespace unpark

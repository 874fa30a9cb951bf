#pragma once
// The in-level screen: the top bar (filled by the level controller), the bottom bar (restart, skip,
// hint), the two side columns and their dots, the ad pacing clock, and the ways out of a level.
// Buttons that lead to screens the game does not ship yet stay hidden.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace unpark {

class GameUI : public Behaviour {
 public:
  static constexpr const char* kTypeName = "GameUI";
  static constexpr const char* kTemplate = "prefabs/gameui";

  NodeRef challengeBtn, skinBtn, taskBtn, homeBtn;
  NodeRef top, bottom, left, right;

  void Start() override;
  std::string TypeName() const override { return kTypeName; }

  void Init();
  // Places the bars for this screen's shape and safe area, and tells the board where the lot goes.
  void LayOutHud();
  // The coin counter, in the top bar while playing.
  void ShowCoinBar();
  // Refreshes the buttons; `ble` is true when a level is starting.
  void StartGame(bool ble);
  // The three dots, refreshed every half second.
  void RefreshDots();
  void RefreshChristmasBar();

  void OnResetBtn();
  void OnSkipBtn();
  void OnHintBtn();
  void OnChallengeBtn();
  void OnSkinBtn();
  void OnTaskBtn();
  void OnHome();
  void OnChristmaxBtn();
  void OnSettingBtn();
  void OnBackToOrdinaryLv();

  // Whether the screen behind a side button ships with the game.
  static bool ScreenAvailable(const std::string& winPath);
  static void RegisterBehaviour();

  bool bInited = false;
  int64_t levelStarts = 0;  // "start_game" seen; a late ad reward checks it is still the same level

 private:
  Node* Left(const char* name) const;
  Node* Right(const char* name) const;
  Node* Bottom(const char* name) const;
};

}  // namespace unpark

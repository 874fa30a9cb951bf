#pragma once
// The result window shown after every level: shows the level's coins, runs the coin and skin bars
// of ordinary levels, offers the ad upgrades (coin multiplier, extra star, skip of a lost level),
// and then the way on. What each answer does to the record is decided in progress/rules/
// (ResultRules); the window finds the table rows, calls one rule per answer and shows the outcome.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class ResultUI : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "ResultUI";
  static constexpr const char* kTemplate = "prefabs/resultui";
  static constexpr float kArrowHalf = 288;     // the arrow runs from -288 to 288
  static constexpr float kArrowSpeed = 1000;   // units per second

  std::vector<NodeRef> tts;   // title decorations, by entry
  NodeRef tttxt;
  NodeRef hudCoinBar;  // the in-level coin counter, hidden while this window shows its own
  std::vector<NodeRef> btns0, btns1;  // the upper and lower button rows, by entry
  std::vector<NodeRef> redBars, mulNums;
  int multiplecount = 1;
  int mulIdx = 0;
  int curSkinId = 0;
  int curstar = 0;

  // What this window showed, for tools and tests.
  bool bWin = false;
  int curlvcoin = 0;
  int mulCells[5] = {0, 0, 0, 0, 0};
  bool bLeft = false;  // GoLv or BackDifficultyUI ran: nothing more is paid from this window
  bool skinBarFull = false;  // this ordinary win filled the skin bar

  void Start() override;
  void OnDestroy() override;
  std::string TypeName() const override { return kTypeName; }

  void InitResult(bool win, int star, int loseType);
  void GoLv(bool win);
  void BackDifficultyUI();

  void OnRewardNext();
  void OnAdMultiples();
  void OnAdSkip();
  void OnReset();
  void OnExtraStar();
  void OnBackDifficultyUI();
  void OnReplaceSkinNext();
  void OnNoReplaceSkinNext();
  void OnSkinRewardNext();
  // Back is the plain way on, never a close that skips it: the claim (keeping a filled bar's skin
  // unworn), the retry of a lost level, or the challenge list.
  void OnBackAction() override;

  // The multiplier cell under the arrow at x (-288..288).
  static int CellAt(float x);
  // Shows entry k of a row (-1: none) and hides the others.
  void ShowBtns(int row, int k);
  // The multiplier bar with cells m0, m1, m2, m1, m0.
  void ShowMultiples(int m0, int m1, int m2);
  // The arrow's position; the bar moves it every frame.
  float arrowX = -kArrowHalf;
  bool arrowRight = true;
  void StepArrow(float dt);

  static void RegisterBehaviour();
  // Fades every visible child of `root` except `notNode` to transparent over `duration`.
  static void _Fadeout(Node* root, Node* notNode, float duration);
  // The full-bar celebration on `bar` (coins or a skin), shared with the skin reward window.
  // `done` runs 2 s after the settlement appears.
  static void RunFullBar(Node* window, Node* bar, bool coin, int skinId, Vec3 scaleTo, std::function<void()> done);
  // The sparkles that follow a full bar's reward, 0.15 s after its buttons appear, 0.4 above `bar`.
  static void SettlementParticle(Node* bar, Behaviour* owner);

 private:
  void _FindChildren();
  void _LoseText(int loseType);
  void _Stars();
  void _OrdinaryWin();
  void _RunTurnAnim(bool coin, int value, float cur, float tar, float max);
  void _AfterCoinFull();
  void _AfterSkinFull();
  void _FadeIn(const std::vector<Node*>& nodes, float duration, const std::string& lock);
  void _PlaceIconBar();
  void _Face(bool win);
  bool _CanPay() const { return !bLeft; }
  Node* Up(int k) const;
  Node* Low(int k) const;
};

}  // namespace unpark

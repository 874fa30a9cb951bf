#pragma once
// What the in-level and result screens need from the layers above the record: ads, analytics, the
// tutorial steps and the day's sign-in. The app layer plugs the real managers in; until then (tools,
// tests) the desktop rules apply: a rewarded or interstitial ad closes at once, with its reward.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/EmAdType.h"

namespace unpark {

struct GameUIServices {
  // funCl runs when the ad closed with its reward (rewarded) or just closed (interstitial).
  std::function<void(EmAdType, std::function<void()> funCl)> runAd;
  std::function<void()> initAd;
  std::function<void(const std::string& eventName)> sendEvent;
  // Is tutorial step `step` pending now.
  std::function<bool(int32_t step)> isNovice;

  static GameUIServices& Cur();
  static void Set(GameUIServices s);

  // Each falls back to the desktop rule or to "nothing to do" when no hook is set.
  static void RunAd(EmAdType type, std::function<void()> funCl = {});
  static void InitAd();
  static void SendEvent(const std::string& eventName);
  static bool IsNovice(int32_t step);

  // The analytics moments of the level screens, as event names.
  static void FinishLoading() { SendEvent("finish_loading"); }
  static void FinishLevel(int mode, int level);
  static void ClickGotBtn(int level, int type);
  static void MultipleRewardShow() { SendEvent("multiple_reward_show"); }
  static void MultipleRewardGotBtn() { SendEvent("multiple_reward_got_btn"); }
  static void ItemProgressRewardGotSkinBtn() { SendEvent("item_progress_reward_got_skin_btn"); }
};

}  // namespace unpark

#include "services/AdManager.h"

#include "engine/Log.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"

namespace unpark {

#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
bool AdManager::s_desktop = false;
#else
bool AdManager::s_desktop = true;
#endif

void AdManager::Init() {
  const UserData* u = UserData::user.get();
  if (!u || (u->emlvt == EmLvType::ORDINARY && u->lv == 0)) return;
  UIBase::AddTimeOnce([this]() { InitAd(); }, kInitAdDelay, this, "AdManager_InitAd");
}

void AdManager::InitAd() {
  Log::Info("-----InitAd-----");
  bInitAd = true;
}

void AdManager::RunAd(EmAdType type, std::function<void()> funCl, std::function<void()> funTimeout,
                      std::function<void()> funNotnetwork) {
  if (s_desktop) {
    if (funCl) funCl();
    return;
  }
  const UserData* u = UserData::user.get();
  if (type == EmAdType::INTERSTITIAI && (!u || u->tointerstitialtime < kInterstitialClock)) return;
  if (type == EmAdType::BANNER || !HasBackend()) return;
  // Showing, waiting and timing out come with the mediation stand-in.
  (void)funTimeout;
  (void)funNotnetwork;
}

}  // namespace unpark

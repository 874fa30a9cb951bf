/*
 * Carries an ad request from a screen through loading and showing to one of its callbacks. RunAd
 * checks whether an ad may run, then keeps the request in pending_ under a fresh id. A ready ad is
 * shown at once; a rewarded one that is not ready waits under a touch lock until _Loaded or
 * _Timeout. Backend callbacks and timers carry the id, and _Closed, _Failed and _Timeout ignore
 * one that is no longer pending. Each of these three clears pending_ before calling back to the
 * screen.
 */
#include "services/AdManager.h"

#include "engine/Log.h"
#include "framework/I18NManager.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"
#include "services/AdMediation.h"
#include "services/Services.h"

namespace unpark {

#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
bool AdManager::s_desktop = false;
#else
bool AdManager::s_desktop = true;
#endif

namespace {
const char* KindName(EmAdType t) {
  switch (t) {
    case EmAdType::BANNER: return "BANNER";
    case EmAdType::INTERSTITIAI: return "INTERSTITIAI";
    case EmAdType::REWARD: break;
  }
  return "REWARD";
}
void FloatingText(const char* key) {
  Log::Info(std::string("ad:hint ") + key);
  UIBase::Ins()->ShowHintTxt(I18NManager::Ins()->Localize(key));
}
}  // namespace

// With the services on, the phone rules apply even where s_desktop is true.
bool AdManager::Desktop() const { return s_desktop && !Services::On(); }

void AdManager::Init() {
  const UserData* u = UserData::user.get();
  // No record, or an ordinary player still at level 0, leaves ads unset here; InitAd then has to
  // be called separately.
  if (!u || (u->emlvt == EmLvType::ORDINARY && u->lv == 0)) return;
  UIBase::AddTimeOnce([this]() { InitAd(); }, kInitAdDelay, this, "AdManager_InitAd");
}

void AdManager::InitAd() {
  Log::Info("-----InitAd-----");
  bInitAd = true;
  // An existing backend is kept, so repeated calls do no harm. bInitAd is set even when no backend
  // is made, so HasBackend is the test for one.
  if (ad || Desktop() || !Services::On()) return;
  ad = std::make_unique<AdMediation>();
  CompRef<AdManager> self(this);
  ad->Init([self] {
    if (AdManager* m = self.get()) {
      m->Load(EmAdType::BANNER);
      m->Load(EmAdType::INTERSTITIAI);
      m->Load(EmAdType::REWARD);
    }
  });
}

void AdManager::Load(EmAdType type) {
  if (!ad) return;
  Log::Info("ad:Load---0");
  ad->Load(type, [type] {
    Log::Info("ad:Load---1");
    if (type == EmAdType::BANNER) return;
    Log::Info(std::string("ad:Load---2:") + KindName(type));
    LocalEvent::Send("ad_loaded", static_cast<int>(type));
    // Looks the manager up again because the load may finish much later. Only a pending request of
    // the same type is told; otherwise the ad just stays ready for a later request.
    if (AdManager* m = AdManager::Existing(); m && m->pending_ && m->pending_->type == type) m->_Loaded(m->pending_->id);
  });
}

void AdManager::Show(EmAdType type) {
  if (!ad) return;
  Log::Info("ad:Show---0");
  // Ids start at 1, so 0 matches no request: an ad shown without one still sends its event and
  // moves the pacing clock, but calls no screen back.
  int64_t id = pending_ && pending_->type == type ? pending_->id : 0;
  CompRef<AdManager> self(this);
  ad->Show(
      type, [] { Log::Info("ad:Show---1"); },
      [self, type, id](bool rewarded) {
        Log::Info("ad:Show---2");
        LocalEvent::Send("ad_close", static_cast<int>(type));
        if (UserData* u = UserData::user.get()) {
          if (type == EmAdType::REWARD) {
            // Sets the clock outright, whether or not the reward was earned: 5 rises to 20 and 35
            // falls to 20, leaving 20 of the 40 counted seconds to go.
            u->tointerstitialtime = kClockAfterRewarded;
          } else if (type == EmAdType::INTERSTITIAI) {
            Log::Info("ad:Show---3:time=" + std::to_string(u->tointerstitialtime));
            u->tointerstitialtime = 0;
          }
        }
        if (AdManager* m = self.get()) m->_Closed(id, rewarded);
      },
      [self, id] {
        if (AdManager* m = self.get()) m->_Failed(id);
      });
}

void AdManager::Hide(EmAdType type) {
  if (ad) ad->Hide(type);
}

void AdManager::SetMuted(bool muted) {
  if (ad) ad->SetMuted(muted);
}

void AdManager::_LockFor(float seconds) {
  UIBase::Ins()->UpTouchLock(kAdLock);
  // Drops the release timer of an earlier lock, which would otherwise end this one too soon.
  UIBase::DelTime(this, "adlock_release");
  UIBase::AddTimeOnce([] { UIBase::Ins()->UnTouchLock(kAdLock); }, seconds, this, "adlock_release");
}

void AdManager::_NotLoaded(std::function<void()> funTimeout) {
  FloatingText("ad_notload");
  if (funTimeout) funTimeout();
}

void AdManager::RunAd(EmAdType type, std::function<void()> funCl, std::function<void()> funTimeout,
                      std::function<void()> funNotnetwork) {
  if (Desktop()) {
    if (funCl) funCl();
    return;
  }
  const UserData* u = UserData::user.get();
  // A clock of 39.5 is refused and 40 passes. A refused interstitial calls none of the callbacks,
  // so a caller must not wait for one.
  if (type == EmAdType::INTERSTITIAI && (!u || u->tointerstitialtime < kInterstitialClock)) return;
  if (type == EmAdType::BANNER) return;
  if (!ad || !ad->CanServe()) {
    // A rewarded press says the ad cannot be had rather than doing nothing.
    if (type == EmAdType::REWARD) _NotLoaded(std::move(funTimeout));
    return;
  }
  if (!Services::NetworkOn()) {
    FloatingText("no_network");
    if (funNotnetwork) funNotnetwork();
    return;
  }
  // The open request keeps its callbacks; those of the refused one are dropped uncalled.
  if (pending_) {
    Log::Info("ad:RunAd---busy");
    return;
  }
  Log::Info("ad:RunAd---1");
  Request r;
  r.id = ++nextId_;
  r.type = type;
  r.funCl = std::move(funCl);
  r.funTimeout = std::move(funTimeout);
  if (ad->IsReady(type)) {
    // Must be stored before Show, which reads the request's id from pending_.
    pending_ = std::move(r);
    Show(type);
    Log::Info("ad:runAd---1-1");
    _LockFor(kLockTime);
    return;
  }
  Log::Info("ad:runAd---2");
  // Nobody waits for an interstitial: this loads one for a later request and leaves pending_
  // empty, so funCl is not called.
  if (type == EmAdType::INTERSTITIAI) {
    Load(EmAdType::INTERSTITIAI);
    Log::Info("ad:runAd---8");
    return;
  }
  // The wait for a rewarded ad: the lock holds the input, a waiting text comes after a second,
  // and the request times out when that text ends.
  r.waiting = true;
  int64_t id = r.id;
  // Stored before Load, whose callback finds the waiting request through pending_.
  pending_ = std::move(r);
  Load(EmAdType::REWARD);
  Log::Info("ad:runAd---3");
  UIBase::Ins()->UpTouchLock(kAdLock);
  if (pending_->funCl) Log::Info("ad:runAd---3-1");
  // The text comes after 1 s if this request is still waiting, and the time-out after 1 + 5 = 6 s.
  UIBase::AddTimeOnce([this, id] {
    Log::Info("ad:runAd---4");
    if (!pending_ || pending_->id != id || pending_->bLoaded) return;
    Log::Info("ad:runAd---5");
    UIBase::Ins()->ShowTimeHintTxt(I18NManager::Ins()->Localize("ad_loading"));
  }, kLockTime, this, "ad_wait_text");
  // Its own timer, so the time-out comes even where the waiting text cannot be shown.
  UIBase::AddTimeOnce([this, id] { _Timeout(id); }, kLockTime + kWaitingText, this, "ad_wait_timeout");
}

void AdManager::_Loaded(int64_t id) {
  // Only a rewarded request that is still waiting passes; one shown straight from RunAd never had
  // waiting set.
  if (!pending_ || pending_->id != id || !pending_->waiting) return;
  Log::Info("ad:runAd---showAd---0:" + std::to_string(int(pending_->type)) + " " + (pending_->btimeout ? "True" : "False"));
  if (pending_->btimeout || pending_->bLoaded) return;
  Log::Info(std::string("ad:runAd---showAd:") + KindName(pending_->type));
  pending_->bLoaded = true;
  pending_->waiting = false;
  // Without this the time-out would still fire while the ad is on screen.
  UIBase::DelTime(this, "ad_wait_timeout");
  UIBase::DelTime(this, "ad_wait_text");
  // Replaces the open-ended lock of the wait with one that releases itself after a second.
  _LockFor(kLockTime);
  Show(pending_->type);
  UIBase::Ins()->HideTimeHintTxt();
}

void AdManager::_Timeout(int64_t id) {
  if (!pending_ || pending_->id != id) return;
  UIBase::Ins()->UnTouchLock(kAdLock);
  Log::Info("ad:runAd---6");
  if (pending_->bLoaded) return;
  Log::Info("ad:runAd---7");
  UIBase::Ins()->HideTimeHintTxt();
  // The callback is moved out and the request cleared first, so a screen may call RunAd again from
  // inside it without being refused as busy.
  auto funTimeout = std::move(pending_->funTimeout);
  pending_.reset();  // a late load only fills the cache for the next request
  _NotLoaded(std::move(funTimeout));
}

void AdManager::_Closed(int64_t id, bool rewarded) {
  if (!pending_ || pending_->id != id) return;
  Request r = std::move(*pending_);
  pending_.reset();
  // A rewarded ad pays only when the service reported the reward during this show.
  bool pays = r.type == EmAdType::INTERSTITIAI || rewarded;
  Log::Info(std::string("ad:closed ") + KindName(r.type) + (pays ? " pays" : " pays nothing"));
  // A rewarded ad closed early ends the request without any callback; funTimeout is not called
  // either.
  if (pays && r.funCl) r.funCl();
}

void AdManager::_Failed(int64_t id) {
  if (!pending_ || pending_->id != id) return;
  Request r = std::move(*pending_);
  pending_.reset();
  // Clears whatever the wait or the show left behind: timers, waiting text and touch lock. The
  // pacing clock is untouched, since only a closed ad changes it.
  UIBase::DelTime(this, "ad_wait_timeout");
  UIBase::DelTime(this, "ad_wait_text");
  UIBase::Ins()->HideTimeHintTxt();
  UIBase::Ins()->UnTouchLock(kAdLock);
  // A failed interstitial ends silently; only a rewarded request shows the hint and gets
  // funTimeout.
  if (r.type == EmAdType::REWARD) _NotLoaded(std::move(r.funTimeout));
}

}  // namespace unpark

/*
 * Builds event names from game moments and passes them to SendEvent, which picks the events file
 * or the three services. Init must run to get "start_loading" out. The one-time events keep their
 * "already sent" mark in UserData, so they do nothing while no user is loaded, and each one
 * announces "syncdata" after changing it.
 */
#include "services/AnalyticsManager.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "framework/LocalEvent.h"
#include "progress/record/UserData.h"
#include "services/AnalyticsConsentGate.h"
#include "services/AnalyticsEventLog.h"
#include "services/AnalyticsNames.h"
#include "services/AttributionManager.h"
#include "services/Services.h"
#include "services/SocialManager.h"
#include "services/TelemetryManager.h"

namespace unpark {

void AnalyticsManager::Init() {
  if (bInited) return;
  bInited = true;
  Log::Info("AnalyticsManager---Init--1");
  if (!Services::On()) {
    // The events file is this platform's only analytics: it is ready at once.
    StarLoading();
    return;
  }
  // The services may answer after this component is gone, so the shared callback goes through a
  // CompRef. Testing for exactly 3 sends "start_loading" once.
  CompRef<AnalyticsManager> self(this);
  auto one = [self] {
    AnalyticsManager* a = self.get();
    if (a && ++a->ready_ == 3) a->StarLoading();
  };
  AttributionManager::Ins().Init(one);
  SocialManager::Ins().Init(one);
  TelemetryManager::Ins().Init(one);
}

void AnalyticsManager::SendEvent(const std::string& eventName) { SendEvent(eventName, nlohmann::json::object()); }

void AnalyticsManager::SendEvent(const std::string& eventName, const nlohmann::json& params) {
  if (!Services::On()) {
    AnalyticsEventLog::Append(eventName, params);
    return;
  }
  // Only the name is captured: params reach the events file but not the services.
  AnalyticsConsentGate::Deliver([eventName] {
    AttributionManager::Ins().LogEvent(eventName);
    SocialManager::Ins().LogEvent(eventName);
    TelemetryManager::Ins().LogEvent(eventName);
  });
}

void AnalyticsManager::StartLevel(int mode, int level) {
  if (auto name = AnalyticsNames::LevelEvent("start_lv_", mode, level)) SendEvent(*name);
}

void AnalyticsManager::FinishLevel(int mode, int level) {
  if (auto name = AnalyticsNames::LevelEvent("finish_lv_", mode, level)) SendEvent(*name);
}

void AnalyticsManager::SwipeScreen() {
  UserData* u = UserData::user.get();
  if (!u || u->isSwipeScreen) return;
  u->isSwipeScreen = true;
  LocalEvent::Send("syncdata");
  SendEvent("swipe_screen");
}

std::string AnalyticsManager::LoginTimeBucket(int64_t ms) { return AnalyticsNames::LoginTimeBucket(ms); }

void AnalyticsManager::OneLoginTime(int64_t ms) {
  UserData* u = UserData::user.get();
  if (!u || u->onelongtime != 0) return;
  // 0 means "not reported yet", so a start-up quicker than 1 ms is stored as 1 to stay reported.
  u->onelongtime = std::max<int64_t>(ms, 1);
  LocalEvent::Send("syncdata");
  SendEvent(LoginTimeBucket(ms));
}

void AnalyticsManager::OneGamefps(int fps) {
  UserData* u = UserData::user.get();
  if (!u || u->onegamefps != 0) return;
  // 0 means "not reported yet".
  u->onegamefps = std::max(fps, 1);
  LocalEvent::Send("syncdata");
  SendEvent(AnalyticsNames::FpsBucket(fps));
}

void AnalyticsManager::Onelvoutcar() {
  UserData* u = UserData::user.get();
  if (!u || u->ordinarylv > 0) return;
  // Numbered from 1 in each run: "onelvoutcar1", "onelvoutcar2" and so on, until an ordinary level
  // has been passed.
  SendEvent("onelvoutcar" + std::to_string(_onlvoutcarcount));
  ++_onlvoutcarcount;
}

void AnalyticsManager::Update(float) {
  UserData* u = UserData::user.get();
  if (!u || u->onegamefps != 0) return;
  // A running average that takes a tenth of each difference: from 0.020 s, a frame of 0.030 s
  // moves it to 0.021 s.
  deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  // Waits for the first swipe. OneGamefps then stores a nonzero value, which ends the measuring.
  if (u->isSwipeScreen && deltaTime > 0) OneGamefps(AnalyticsNames::RoundFps(1.0 / deltaTime));
}

}  // namespace unpark

/*
 * Finds out whether ads may be requested and tells the OnComplected listeners and the telemetry.
 * Init reads the reset rule and waits for the network, _Check decides whether an earlier answer
 * must be asked for again, and _Update starts the request whose result arrives in
 * OnConsentInfoUpdated. Each outcome ends in OnCheckComplected. The flags isUpdating, isErrorForm
 * and isShowCmpPop carry the state between these steps, and OnForeground uses them to repeat a
 * failed attempt.
 */
#include "services/CMPManager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"
#include "services/AnalyticsManager.h"
#include "services/Services.h"
#include "services/TelemetryManager.h"
#include "services/TuningManager.h"

namespace unpark {
namespace {
constexpr int64_t kDayMs = 86400000;

ConsentService* Consent() { return Services::Cur().consent.get(); }
}  // namespace

CMPResetRule CMPResetRule::FromJson(const std::string& text) {
  CMPResetRule r;
  // Parsing without exceptions: broken text gives a value that is not an object, and the default
  // rule is returned.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return r;
  auto flag = [&](const char* k, bool* out) {
    if (auto it = j.find(k); it != j.end() && it->is_boolean()) *out = it->get<bool>();
  };
  // A missing, mistyped or out-of-range number leaves the default in place. The range is checked
  // on 64 bits, before the value is narrowed to int.
  auto days = [&](const char* k, int* out) {
    if (auto it = j.find(k); it != j.end() && it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 3650)
      *out = it->get<int>();
  };
  flag("phase1_switch", &r.phase1_switch);
  flag("phase2_switch", &r.phase2_switch);
  days("phase1", &r.phase1);
  days("phase2", &r.phase2);
  days("phase1_interval", &r.phase1_interval);
  return r;
}

std::optional<CMPTestDevices> CMPTestDevices::FromJson(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("open") || !j["open"].is_number_integer() || !j.contains("devices") ||
      !j["devices"].is_array())
    return std::nullopt;
  CMPTestDevices d;
  d.open = j["open"].get<int>();
  // Entries that are not strings are skipped and do not spoil the rest of the list.
  for (const auto& e : j["devices"])
    if (e.is_string()) d.devices.push_back(e.get<std::string>());
  return d;
}

int64_t CMPManager::Today() {
  int64_t ms = Clock::NowMs();
  // Rounds down for times before 1970 as well: -1 ms belongs to day -1, where plain division would
  // give day 0.
  return ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
}

std::string CMPManager::DayText(int64_t day) {
  // The civil date of a day count (days since 1970-01-01, proleptic Gregorian).
  int64_t z = day + 719468;
  // Years start in March here, which puts the leap day at the end of the year; the last steps move
  // January and February into the next calendar year. Day 0 gives era 4, doe 135080, yoe 369 and
  // doy 306, then mp 10, d 1 and m 1, so 1969 becomes 1970-01-01.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", int(y % 100000), int(m), int(d));
  return buf;
}

std::optional<int64_t> CMPManager::ParseDay(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The trailing %c catches extra text: a clean date fills exactly three fields, anything after it
  // makes four.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31 ||
      y < 1970 || y > 9999)
    return std::nullopt;
  // The inverse of DayText, with the same March-based year, so January and February count to the
  // year before.
  int64_t yy = m <= 2 ? y - 1 : y;
  int64_t era = yy / 400;
  int64_t yoe = yy - era * 400;
  int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t day = era * 146097 + doe - 719468;
  // 2026-02-31 would come back as 2026-03-03. The comparison also turns down dates without leading
  // zeros, such as 2026-1-5.
  if (DayText(day) != text) return std::nullopt;  // 2026-02-31 and the like
  return day;
}

bool CMPManager::IsNeedReset(const CMPResetRule& rule, int64_t today, int64_t first, std::optional<int64_t> intervalDay,
                             std::optional<int64_t> curPhase2Day) {
  if (!rule.phase1_switch && !rule.phase2_switch) {
    Log::Info(std::string("CMPManager---Init--=====rule.switch:") + (rule.phase1_switch ? "True" : "False") + "|" +
              (rule.phase2_switch ? "True" : "False"));
    return false;
  }
  int64_t days = today - first;
  // The consent is not asked for again on the installation day itself.
  if (days == 0) return false;
  int64_t p1 = rule.phase1_switch ? rule.phase1 : 0;
  // Without a stored interval day this is 0, so phase 1 then applies only if its interval is 0.
  int64_t since = intervalDay ? today - *intervalDay : 0;
  // With phase1 30 and phase1_interval 7, day 10 after installation asks again if the last time
  // was at least 7 days ago.
  if (p1 >= days && since >= rule.phase1_interval) return true;
  if (rule.phase2_switch && rule.phase2 != 0) {
    // Without a stored day, first 100, p1 30 and phase2 60 give 190. With a stored day 200, the
    // next reset is due from 260 on.
    int64_t next = curPhase2Day ? *curPhase2Day : first + p1 + rule.phase2;
    Log::Info("CMPManager---Init--IsNeedResetCMP:" + DayText(today) + "|" + DayText(next));
    if (today == next || today >= next + rule.phase2) return true;
  }
  return false;
}

bool CMPManager::IsCMPOn() {
  std::string v = TuningManager::StringValue(CMP_SWITCH);
  // A missing setting counts as on.
  return v.empty() || v == "true";
}

bool CMPManager::HasConsentForPurposeOne() const {
  std::string p = GetPurposeConsentString();
  // The string holds one character per purpose, the first being purpose one; an empty string means
  // no consent.
  return !p.empty() && p[0] == '1';
}

std::string CMPManager::GetPurposeConsentString() const {
  ConsentService* c = Consent();
  return c ? c->PurposeConsents() : std::string();
}

void CMPManager::Init() {
  Log::Info("CMPManager---Init");
  isInit = true;
  std::string ruleText = TuningManager::StringValue(CMP_RESET_RULE);
  Log::Info("CMPManager---Init--=========CMP_RESET_RULE:" + ruleText);
  rule = CMPResetRule::FromJson(ruleText.empty() ? CMPResetRule::kDefaultJson : ruleText);
  if (Services::NetworkOn()) return _Check();
  CompRef<CMPManager> self(this);
  // Polls until the network is there. The timer is removed before _Check, so the check runs once.
  UIBase::AddTime([self] {
    CMPManager* m = self.get();
    if (!m || !Services::NetworkOn()) return;
    UIBase::DelTime(m, "CMP_CheckNetwork");
    m->_Check();
  }, kNetworkPoll, this, "CMP_CheckNetwork", true);
}

void CMPManager::_Check() {
  UserData* u = UserData::user.get();
  // Empty when there is no user or no valid date. Today then stands in for the day, but the reset
  // below requires a stored one.
  std::optional<int64_t> stored = u ? ParseDay(u->firstInstallDay) : std::nullopt;
  firstInstallDay = stored ? *stored : Today();
  Log::Info("CMPManager---Init--firstInstallDay:" + DayText(firstInstallDay));
  if (!IsCMPOn()) {
    Log::Info("CMPManager---Init--====无需CMP请求==== ");
    // With the switch off ads are allowed at once. checkRan stays as it was, which
    // OnCheckComplected uses to tell that no flow took place.
    OnCheckComplected(true);
    return;
  }
  checkRan = true;
  std::string devicesText = TuningManager::StringValue(CMP_TEST_DEVICES);
  auto devices = CMPTestDevices::FromJson(devicesText.empty() ? Services::Cur().settings.TestDevicesJson() : devicesText);
  // The ids themselves stay out of the log.
  Log::Info("CMPManager---Init--=========CMP_TEST_DEVICES: " +
            std::to_string(devices ? devices->devices.size() : 0) + " devices");
  request = ConsentRequest{};
  // Test settings need both open == 1 and at least one device; otherwise the request stays at its
  // defaults.
  if (devices && devices->open == 1 && !devices->devices.empty()) {
    Log::Info("CMPManager---Init--1");
    request.testDeviceIds = devices->devices;
    request.debugGeographyEea = true;
  } else {
    Log::Info("CMPManager---Init--2");
  }
  // A player who has agreed to purpose one is not asked again, whatever the rule says.
  if (stored && !HasConsentForPurposeOne() &&
      IsNeedReset(rule, Today(), firstInstallDay, u ? ParseDay(u->intervalDay) : std::nullopt,
                  u ? ParseDay(u->curPhase2Day) : std::nullopt)) {
    Log::Info("CMPManager---Init--====ResetConsentInformation====");
    if (ConsentService* c = Consent()) c->Reset();
    // Remembered until the answer arrives, where it causes the new dates to be stored and the
    // choice to be reported.
    isShowCmpPop = true;
  }
  _Update();
}

void CMPManager::_Update() {
  ConsentService* c = Consent();
  if (!c) return OnCheckComplected(true);
  // Keeps OnForeground from starting a second request while this one is running.
  isUpdating = true;
  CompRef<CMPManager> self(this);
  c->RequestUpdate(request, [self](std::optional<ConsentError> e) {
    if (CMPManager* m = self.get()) m->OnConsentInfoUpdated(e);
  });
}

void CMPManager::OnConsentInfoUpdated(std::optional<ConsentError> error) {
  Log::Info("CMPManager---OnConsentInfoUpdated");
  ConsentService* c = Consent();
  if (!c) return;
  if (error) {
    // Clearing isUpdating and setting isErrorForm lets OnForeground try again later. Ads may still
    // be allowed, since the service is asked for its own answer despite the error.
    isUpdating = false;
    isShowCmpPop = false;
    isErrorForm = true;
    Log::Info("CMPManager---OnConsentInfoUpdated==== " + std::to_string(error->code) + "|" + error->message);
    OnCheckComplected(c->CanRequestAds());
    return;
  }
  CompRef<CMPManager> self(this);
  c->LoadAndShowIfRequired([self](std::optional<ConsentError> formError) {
    CMPManager* m = self.get();
    ConsentService* c = Consent();
    if (!m || !c) return;
    if (formError) {
      m->isUpdating = false;
      m->isShowCmpPop = false;
      m->isErrorForm = true;
      Log::Info("CMPManager---OnConsentInfoUpdated====LoadAndShowConsentFormIfRequired==== " +
                std::to_string(formError->code) + "|" + formError->message);
      m->OnCheckComplected(c->CanRequestAds());
      return;
    }
    // The listeners are told first, because the bookkeeping below stops early when no user is
    // loaded.
    m->OnCheckComplected(c->CanRequestAds());
    bool purpose1 = m->HasConsentForPurposeOne();
    ConsentStatus status = c->Status();
    Log::Info(std::string("CMPManager---OnConsentInfoUpdated--HasConsentForPurposeOne:") + (purpose1 ? "True" : "False"));
    Log::Info(std::string("CMPManager---OnConsentInfoUpdated--ConsentInformation.ConsentStatus:") + ConsentStatusName(status));
    m->isFirstSelect = m->isErrorForm = m->isUpdating = false;
    UserData* u = UserData::user.get();
    if (!u) return;
    std::string today = DayText(Today());
    // The first day is stored only after a real answer. Until then the field stays empty, which
    // also keeps the reset rule from applying.
    if (u->firstInstallDay.empty() && status == ConsentStatus::Obtained) {
      u->firstInstallDay = today;
      LocalEvent::Send("syncdata");
      Log::Info("CMPManager---OnConsentInfoUpdated--firstInstallDay:" + today);
      m->isShowCmpPop = m->isFirstSelect = true;
    }
    if (m->isShowCmpPop) {
      u->intervalDay = today;
      u->curPhase2Day = today;
      LocalEvent::Send("syncdata");
      m->isShowCmpPop = false;
      AnalyticsManager* a = AnalyticsManager::Ins();
      a->SendEvent(purpose1 ? "CMP_purpose_1_On" : "CMP_purpose_1_Off");
      // A repeated question is only put to players without purpose one, so a yes that is not the
      // first choice is a change from off to on.
      if (purpose1 && !m->isFirstSelect) a->SendEvent("CMP_purpose_1_OffToOn");
    }
  });
}

void CMPManager::OnCheckComplected(bool isCanRequestAds) {
  Log::Info(std::string("CMPManager---OnCheckComplected--isCanRequestAds:") + (isCanRequestAds ? "True" : "False"));
  auto listeners = OnComplected;  // a listener may subscribe another
  for (auto& f : listeners)
    if (f) f(isCanRequestAds);
  ConsentService* c = Consent();
  // No flow (switch off) or no consent asked where the player is: nothing holds analytics back.
  if (!checkRan || !c || c->Status() == ConsentStatus::NotRequired) {
    Log::Info("CMPManager---onCheckComplected-2-1");
    TelemetryManager::Ins().SetConsent(true, "");
  } else {
    // The purpose string is not logged: it is the player's answer.
    Log::Info("CMPManager---onCheckComplected-2-2:purpose");
    // Telemetry gets the purpose string itself and not a ready yes or no.
    TelemetryManager::Ins().SetConsent(false, GetPurposeConsentString());
  }
}

void CMPManager::OnForeground() {
  UserData* u = UserData::user.get();
  // Only a failed attempt is repeated, and not while a request is running or once a first day is
  // stored.
  if (!isInit || !IsCMPOn() || isUpdating || !isErrorForm || isShowCmpPop || !Services::NetworkOn() ||
      (u && !u->firstInstallDay.empty()))
    return;
  _Update();
}

}  // namespace unpark

/*
 * Runs start-up as a race between a progress bar and a set of loads, and opens the game scene when
 * the slower side finishes. Start lays out the screen, starts the bar timer, reads the player
 * record, then begins the loads and the managers. Bar ticks arrive in _OnBar and finished loads in
 * _OnLoadDone; each checks whether the other side is complete before calling _OpenGame. A failed
 * load sets bFailed, which makes the later callbacks do nothing. Timings and the failure text go
 * to the StartupTimings kept in the current World.
 */
#include "progress/startup/Login.h"

#include <chrono>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "framework/UIBase.h"
#include "progress/record/DataManager.h"
#include "progress/startup/StartupLoads.h"
#include "progress/record/UserData.h"
#include "engine/World.h"

namespace unpark {
namespace {

// A steady clock never jumps when the wall clock is set, so differences between two readings are
// true durations; a single reading means nothing by itself.
double SteadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

constexpr const char* kBarTimer = "Login_bar";

}  // namespace

StartupTimings& Login::LastRun() {
  return World::Current().Get<StartupTimings>();
}

float Login::FitRatio(float screenW, float screenH, float pictureW, float pictureH) {
  // Guards both divisions; 1 leaves the picture at its own scale.
  if (screenW <= 0 || screenH <= 0 || pictureW <= 0 || pictureH <= 0) return 1;
  // A 1080 x 2400 screen with a 1080 x 1920 picture gives 2.222 / 1.778 = 1.25, so the picture
  // must grow by a quarter to cover the height.
  return (screenH / screenW) / (pictureH / pictureW);
}

std::string Login::ProgressText(float p) {
  // The cast truncates, so 0.999 shows 99% and 100% appears only once p reaches 1.
  return "loading.." + std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

void Login::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<Login>(); });
}

void Login::WireRecord() {
  // The hooks look up UserData::user on each call, so they can be installed before a record
  // exists; until then the language reads as empty and a write is dropped.
  I18NManager::SetRecordHooks({[]() { return UserData::user ? UserData::user->language : std::string(); },
                               [](const std::string& language) {
                                 if (UserData::user) UserData::user->language = language;
                               }});
  DataManager::s_sysToGameLanguage = &I18NManager::SysToGameLanguages;
}

void Login::BuildScene(Scene&) {
  // Must come before Instantiate, because the layout names this behaviour and is what creates it.
  RegisterBehaviour();
  Node* canvas = Canvas::Create("Canvas");
  if (UITemplates::Instantiate(kTemplate, canvas)) return;
  // Without its layout start-up cannot show progress; say so where the player looks.
  std::string message = std::string("Start-up stopped: the layout ") + kTemplate + " cannot be shown (see the log)";
  Log::Error(message);
  // Login::Start does not run without the layout, so an earlier run's timings are cleared here
  // before the failure is stored.
  LastRun() = StartupTimings{};
  LastRun().failure = std::string("the layout ") + kTemplate + " cannot be shown";
  Node* text = Node::Create("num", canvas);
  text->AddComponent<RectTransform>()->Stretch();
  text->AddComponent<UIText>()->text = message;
}

void Login::Start() {
  Log::Info("Login---Start--1");
  LastRun() = StartupTimings{};
  loadingbg = node()->FindDeep("loadingbg");
  iocn = node()->FindDeep("iocn");
  progressbar = node()->FindDeep("progressbar");
  num = node()->FindDeep("num");
  // Frame rate, touch and quality settings belong to the window back end on this platform.
  _FitPicture();

  StartupHooks& hooks = StartupLoads::Hooks();
  if (hooks.analyticsInit) hooks.analyticsInit();

  loadCount = 0;
  // Taken before the record is read, so the time reported to oneLoginTime covers that read as well
  // as the loads.
  starttime = Clock::NowMs();
  bBarFinished = false;
  // Timer and load callbacks can come after this component is gone; each tests this reference
  // before using it.
  CompRef<Login> self(this);
  UIBase::AddTimePr(
      [self](float p) {
        if (self) self->_OnBar(p);
      },
      kBarSeconds, this, kBarTimer);

  double t0 = SteadyMs();
  // The language hooks go in before Init, so they are already in place while the record is set up.
  WireRecord();
  DataManager::Ins()->Init();
  LastRun().recordMs = SteadyMs() - t0;
  Log::Info("Login---Start--2");

  // Comes after the record's Init, since some loads finish inside this call and table rules are
  // applied through DataManager.
  _StartLoads();

  for (auto& [name, init] : hooks.managers) {
    if (!init) continue;
    Log::Info("Login---Start--3:" + name);
    init();
  }
  UIBase::AddTimeOnce(
      [self]() {
        if (self) self->_ReportStillWaiting();
      },
      kStillWaitingSeconds, this, "Login_waiting");
}

void Login::_FitPicture() {
  Node* bg = loadingbg.get();
  RectTransform* rt = bg ? bg->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  Vec2 size = rt->size();
  float ratio = FitRatio(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), size.x, size.y);
  // The picture is only ever enlarged; on a screen relatively shorter than the picture it keeps
  // its scale.
  if (ratio > 1) bg->localScale = bg->localScale * ratio;
  // The icon follows the ratio in both directions but stops at the cap: with ratio 1.25 a y of 100
  // becomes 120, with 0.8 it becomes 80.
  if (Node* icon = iocn.get()) icon->localPosition.y *= IconFactor(ratio);
}

void Login::_OnBar(float p) {
  if (bFailed) return;
  if (Node* bar = progressbar.get())
    if (auto* fill = bar->GetComponent<UIFillImage>()) fill->SetAmount(p);
  _ShowText(ProgressText(p));
  if (p < 1.0f) return;
  bBarFinished = true;
  // If loads are still running, nothing opens here; the last _OnLoadDone sees bBarFinished and
  // opens the game instead.
  if (loadCount == sumcount) _OpenGame();
}

void Login::_ShowText(const std::string& text) {
  if (Node* n = num.get())
    if (auto* t = n->GetComponent<UIText>()) t->text = text;
}

void Login::_StartLoads() {
  loads_.clear();
  // The list is filled completely before any load starts, so the index each callback captures
  // stays valid.
  for (const std::string& name : StartupLoads::Names()) loads_.push_back({name});
  loadsStartedAt_ = SteadyMs();
  CompRef<Login> self(this);
  for (size_t i = 0; i < loads_.size(); ++i) {
    StartupLoad load = StartupLoads::Get(loads_[i].name);
    loads_[i].startedAt = SteadyMs();
    load(
        [self, i]() {
          if (self) self->_OnLoadDone(i);
        },
        [self, i](const std::string& problem) {
          if (self) self->_OnLoadFail(i, problem);
        });
    // A load may fail before it returns; the remaining ones are then not started.
    if (bFailed) return;
  }
}

void Login::_OnLoadDone(size_t i) {
  _Load& l = loads_[i];
  // A load that reports twice, or after failing, must not count again.
  if (l.finished || bFailed) return;
  l.finished = true;
  double now = SteadyMs();
  // Entries are appended as loads finish, so their order is that of completion.
  LastRun().loadsMs.emplace_back(l.name, now - l.startedAt);
  ++loadCount;
  float fill = 0;
  if (Node* bar = progressbar.get())
    if (auto* f = bar->GetComponent<UIFillImage>()) fill = f->amount;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(fill));
  Log::Info("Login---load:" + l.name + " done, bar " + buf);

  if (l.name == "tables") tablesDone_ = true;
  if (l.name == "maps") mapsDone_ = true;
  // The rules need both tables and maps, which may finish in either order; the later one triggers
  // them. This stands before the count check so that they are applied before the game can open.
  if (l.name == "tables" || l.name == "maps") {
    if (tablesDone_ && mapsDone_) DataManager::Ins()->ApplyTableRules();
  }

  if (loadCount != sumcount) return;
  LastRun().allLoadsMs = now - loadsStartedAt_;
  if (auto& report = StartupLoads::Hooks().oneLoginTime) report(Clock::NowMs() - starttime);
  if (bBarFinished) _OpenGame();
}

void Login::_OnLoadFail(size_t i, const std::string& problem) {
  _Load& l = loads_[i];
  // The first failure wins: later problems neither replace the text on screen nor the one in
  // LastRun.
  if (l.finished || bFailed || bOpened) return;
  l.finished = true;
  bFailed = true;
  LastRun().failure = problem;
  Log::Error("Start-up stopped: the " + l.name + " load failed: " + problem);
  // The bar stops where it is; the text tells what broke instead of pretending to load.
  UIBase::DelTime(this, kBarTimer);
  _ShowText("Loading failed: " + problem);
}

void Login::_OpenGame() {
  if (bOpened || bFailed) return;
  // Set before the scene loads, so a second call during loading returns at once. It stays set if
  // the scene is unknown, so there is no retry, and LastRun().opened remains false.
  bOpened = true;
  double t0 = SteadyMs();
  if (!Scenes::Load(kGameScene)) {
    Log::Error(std::string("Login: no scene is called ") + kGameScene);
    return;
  }
  LastRun().sceneOpenMs = SteadyMs() - t0;
  LastRun().opened = true;
  Log::Info("scene---game");
}

void Login::_ReportStillWaiting() {
  if (bOpened || bFailed || loadCount == sumcount) return;
  // Joins the unfinished names, for example "tables, maps". This only logs; the loads keep running
  // and may still open the game.
  std::string names;
  for (const _Load& l : loads_)
    if (!l.finished) names += (names.empty() ? "" : ", ") + l.name;
  Log::Error("Login: start-up still waiting after " + std::to_string(static_cast<int>(kStillWaitingSeconds)) +
             " s for: " + names);
}

}  // namespace unpark

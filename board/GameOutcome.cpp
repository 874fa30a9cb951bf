// Limits, countdowns, the challenge star bar, the stars and the single way a level ends.
#include <cmath>
#include <cstdio>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Effects.h"
#include "engine/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/I18NManager.h"
#include "framework/UIBase.h"
#include "framework/ui/Assets.h"

namespace unpark {

namespace {

// Null when the level has no interface. The small setters below accept null, so the level logic
// can run without a top bar.
Node* Top(const NodeRef& gameui, const char* path) {
  Node* ui = gameui.get();
  return ui ? ui->Find(std::string("top/") + path) : nullptr;
}

void SetText(Node* n, const std::string& text) {
  if (n)
    if (auto* t = n->GetComponent<UIText>()) t->text = text;
}

void SetFill(Node* n, float amount) {
  if (n)
    if (auto* f = n->GetComponent<UIFillImage>()) f->SetAmount(amount);
}

void Show(Node* n, bool on) {
  if (n) n->SetActive(on);
}

void SetGroupAlpha(Node* n, float alpha) {
  if (!n) return;
  std::vector<UIImage*> images;
  n->GetComponentsInChildren(images);
  for (UIImage* i : images) i->alpha = alpha;
  std::vector<UIText*> texts;
  n->GetComponentsInChildren(texts);
  for (UIText* t : texts) t->alpha = alpha;
}

// A short beat of a widget: to `peak`, hold, back to 1.
void Pulse(Node* n, float peak, float hold = 0) {
  if (!n) return;
  Sequence seq;
  seq.Append(Tween::Scale(n, peak, 0.1f));
  if (hold > 0) seq.AppendInterval(hold);
  seq.Append(Tween::Scale(n, 1.0f, 0.1f));
}

// "5 Moves" in the chosen language.
std::string MovesText(int n) {
  // An empty answer or the key itself counts as no translation and falls through to the English
  // text.
  if (I18NManager* i = I18NManager::Existing(); i && i->IsLoaded())
    if (std::string s = i->Localize("num_moves", {n}); !s.empty() && s != "num_moves") return s;
  return std::to_string(n) + " Moves";
}

// Drops the fraction: 65.9 seconds gives "1:05".
std::string TimeText(float remain) {
  int s = static_cast<int>(remain);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

}  // namespace

// Prepares the top bar for a fresh level: title, step limit, time limit and star bar. No countdown
// starts here; a timed level waits for "start_remain_time". Timers and most handlers are tied to
// the board node, and the widgets may be absent.
void Game::InitTop() {
  const MapTile* map = CurMap();
  if (!map) return;
  Node* board = node();
  const GameRecord& rec = playerRecord;
  static const char* kTitles[] = {"Level ", "Challenge Level ", "Rescue Level ", "Boss Level "};
  int mode = static_cast<int>(rec.emlvt);
  Node* levels = Top(gameui, "levels");
  Show(levels, true);
  if (Node* txt = Top(gameui, "levels/txt")) {
    // The ordinary title is a text of the language table; the modes' titles have none yet.
    std::string title = std::string(kTitles[mode & 3]) + std::to_string(rec.lv + 1);
    if (I18NManager* i = I18NManager::Existing(); mode == 0 && i && i->IsLoaded())
      if (std::string s = i->Localize("num_level", {rec.lv + 1}); !s.empty() && s != "num_level") title = s;
    SetText(txt, title);
    if (auto* t = txt->GetComponent<UIText>()) t->fontSize = mode == 0 ? 46.0f : 43.0f;
  }

  // -1 means no step limit, which keeps it apart from a limit that has been used down to 0.
  remainStep = map->limitStep > 0 ? map->limitStep : -1;
  Node* steps = Top(gameui, "steps");
  Game* self = this;
  if (remainStep < 0) {
    Show(steps, false);
  } else {
    Show(steps, true);
    SetText(Top(gameui, "steps/txt"), MovesText(remainStep));
    // The event carries the new number of steps left, not a difference.
    LocalEvent::On("up_remain_step", "Game::OnUpRemainStep", [self](int v) {
      self->remainStep = v;
      SetText(Top(self->gameui, "steps/txt"), MovesText(v));
      Pulse(Top(self->gameui, "steps/txt"), 0.9f);
    }, board);
  }

  // Clears what an earlier build may have left: a running countdown would go on lowering the new
  // remainTime, and a start handler that never fired would still be waiting.
  UIBase::DelTime(board, "remainTime");
  remainTime = float(map->limitTime);
  LocalEvent::Off("start_remain_time", "Game::OnStartRemainTime", board);
  if (map->limitTime <= 0) {
    Show(Top(gameui, "times"), false);
    Show(Top(gameui, "timebar"), false);
  } else if (rec.emlvt == EmLvType::BIGCAR) {
    Show(Top(gameui, "times"), false);
    Show(Top(gameui, "timebar"), true);
    SetFill(Top(gameui, "timebar/bar1"), 1);
    // The build number is copied so that a timer firing after a rebuild sees the mismatch and
    // leaves the new level alone.
    int64_t build = build_;
    UIBase::AddTime([self, build] {
      if (self->build_ == build && !self->bEnd) self->_ShowRescueBubbles();
    }, 0.01f, board, "rescue_bubble", true, true);
    // A BIGCAR level drains a bar frame by frame; the other timed levels count down a text in
    // whole seconds.
    LocalEvent::Once("start_remain_time", "Game::OnStartRemainTime", [self] {
      if (UIBase* ui = UIBase::Existing()) ui->CloseBubble();
      self->_StartFrameCountdown();
    }, board);
  } else {
    Show(Top(gameui, "times"), true);
    Show(Top(gameui, "timebar"), false);
    SetText(Top(gameui, "times/txt"), TimeText(remainTime));
    LocalEvent::Once("start_remain_time", "Game::OnStartRemainTime", [self] { self->_StartSecondCountdown(); }, board);
  }

  Node* starbar = Top(gameui, "starbar");
  starTotal_ = 0;
  // No car count equals -1, so the first pass of _StarBarWatch is sure to set the bar.
  starLastCount_ = -1;
  if (rec.emlvt != EmLvType::DIFFICULTY || remainStep < 0 || mCars.empty()) {
    Show(starbar, false);
    return;
  }
  if (starbar) starbar->localPosition.y = map->limitTime > 0 ? -238.0f : -165.0f;
  Show(starbar, true);
  for (const char* s : {"starbar/star0/yes", "starbar/star1/yes", "starbar/star2/yes"}) Show(Top(gameui, s), false);
  starEarned_[0] = starEarned_[1] = starEarned_[2] = false;
  starFill_ = 0;
  SetFill(Top(gameui, "starbar/bar1"), 0);
  // Fixed at setup, so the share of departed cars keeps the same base while the level is played.
  starTotal_ = static_cast<int>(mCars.size());
  UIBase::AddTime([self] { self->_StarBarWatch(); }, 0, board, "starbarTime");
  LocalEvent::On("star_bar_eff", "Game::OnStarBarEff", [self] { self->_StarBarFinish(); }, starbar ? starbar : board);
}

// ToResult removes this "remainTime" timer from inside its own callback. The text is set after
// that call, so the clock still ends on 0:00.
void Game::_StartSecondCountdown() {
  Game* self = this;
  UIBase::AddTime([self] {
    self->remainTime = std::max(0.0f, self->remainTime - 1);
    if (self->remainTime == 0) self->ToResult(false, 0.5f, 2);
    SetText(Top(self->gameui, "times/txt"), TimeText(self->remainTime));
  }, 1.0f, node(), "remainTime");
}

// Drains by the frame's own duration, so the bar runs smoothly at any frame rate. The same timer
// keeps the bars over the CAR3 pieces in step and wins the level once one of them is on the road.
void Game::_StartFrameCountdown() {
  Game* self = this;
  const MapTile* map = CurMap();
  float limit = map ? float(map->limitTime) : 1;
  UIBase::AddTime([self, limit] {
    self->remainTime = std::max(self->remainTime - Time::deltaTime(), 0.0f);
    float fill = limit > 0 ? self->remainTime / limit : 0;
    SetFill(Top(self->gameui, "timebar/bar1"), fill);
    // Walks a copy, so the calls inside may change mCars without breaking the loop.
    for (Car* c : std::vector<Car*>(self->mCars)) {
      if (c->emtt != EmTType::CAR3) continue;
      if (c->emms == EmMStatus::NULL_ || c->emms == EmMStatus::PARK) {
        if (!c->tlBar)
          if (Node* t = c->tarCar.get())
            if (Node* npc = t->FindChild("npc")) npc->SetActive(false);
        c->AddTimeLoop();
      } else if (c->emms == EmMStatus::ROAD) {
        // Shown after 1 to 3 seconds. ToResult sets bEnd, so if the time also runs out in this
        // tick, the losing call below is ignored.
        self->ToResult(true, 1 + 2 * GameModel::RandomFloat(0, 1), -1);
      } else if (c->emms == EmMStatus::OUT) {
        c->DelTimeLoop();
      }
      // Read after the branches above, since they may have just added or removed the bar.
      if (Node* bar = c->tlBar.get()) {
        c->PlaceTimeLoop();
        SetFill(bar, fill);
      }
    }
    if (self->remainTime == 0) self->ToResult(false, 0.5f, 2);
  }, 0, node(), "remainTime");
}

// Acts when the number of cars not yet at OUT changes. Departed cars fill the first two thirds of
// the bar: with 10 cars and 4 left, the target is 6/10 of 0.666666, about 0.4. The last third is
// left to _StarBarFinish.
void Game::_StarBarWatch() {
  int count = 0;
  for (Car* c : mCars)
    if (static_cast<int>(c->emms) < static_cast<int>(EmMStatus::OUT)) ++count;
  if (count == starLastCount_) return;
  starLastCount_ = count;
  // Starts from the fill now drawn, not from the last target, so replacing an animation halfway
  // causes no jump.
  float from = starFill_;
  float to = starTotal_ > 0 ? float(starTotal_ - count) / float(starTotal_) * 0.666666f : 0;
  Game* self = this;
  int total = starTotal_;
  UIBase::DelTime(node(), "starbar_pr");
  UIBase::AddTimePr([self, from, to, count, total](float t) {
    self->starFill_ = from + (to - from) * t;
    SetFill(Top(self->gameui, "starbar/bar1"), self->starFill_);
    if (t < 1) return;
    // With 10 cars, 6 left light nothing, 5 left light star 0, and none left lights star 1.
    int star = count == 0 ? 1 : (count * 2 <= total ? 0 : -1);
    if (star >= 0 && !self->starEarned_[star]) {
      self->starEarned_[star] = true;
      Node* yes = Top(self->gameui, star == 0 ? "starbar/star0/yes" : "starbar/star1/yes");
      Show(yes, true);
      Pulse(yes, 1.1f, 0.3f);
    }
  }, 0.1f, node(), "starbar_pr");
}

// Turns the steps left into the last third of the bar, then wins the level. With 6 steps left and
// starStep3 at 8, p3 is 0.75 and the fill stops near 0.917, so the level is won without the third
// star. At 8 or more the bar fills and the star trail flies first.
void Game::_StarBarFinish() {
  const MapTile* map = CurMap();
  int star3 = map ? map->starStep3 : 0;
  float p3 = star3 > 0 ? std::min(float(remainStep) / float(star3), 1.0f) : 1.0f;
  Game* self = this;
  int64_t build = build_;
  // The text counts this copy down. remainStep itself must keep its value, because _ShowResult
  // rates the stars from it later.
  int steps = remainStep;
  UIBase::AddTimePr([self, p3, steps, star3, build](float t) {
    if (self->build_ != build) return;
    SetText(Top(self->gameui, "steps/txt"), MovesText(int(std::nearbyint(steps * (1 - t)))));
    self->starFill_ = 0.666666f + 0.33333f * p3 * t;
    SetFill(Top(self->gameui, "starbar/bar1"), self->starFill_);
    if (t < 1) return;
    // The same threshold as in StarsFor, so the bar and the result agree on the third star.
    if (steps < star3) {
      GameBus::Send("game_win_eff");
      self->ToResult(true, 1.2f, -1);
      return;
    }
    SetFill(Top(self->gameui, "starbar/bar1"), 1);
    // The third star lights when the trail's flight to it ends (grow 0.2 s, hold 0.1 s, fly 0.8 s),
    // and the level is won after a 0.3 s look at it. The timer keeps the pace; the trail only shows.
    NodeRef trail(self->_FlyStarTrail());
    UIBase::AddTime([self, build, trail] {
      // Done before the build check, so a trail from an abandoned level is removed as well.
      if (Node* t = trail.get()) t->Destroy();
      if (self->build_ != build) return;
      Show(Top(self->gameui, "starbar/star2/yes"), true);
      Pulse(Top(self->gameui, "starbar/star2/yes"), 1.1f, 0.3f);
      UIBase::AddTime([self, build] {
        if (self->build_ != build) return;
        GameBus::Send("game_win_eff");
        self->ToResult(true, 1.2f, -1);
      }, 0.3f, self->node(), "star_trail_end", true, true);
    }, 1.1f, self->node(), "star_trail", true, true);
  }, 1.0f, node(), "remainstep_endtime");
}

// Plans the curve in screen pixels and then converts each point to the world. Null when the steps,
// the star, the camera or the effect is missing; the caller's timer carries on without it.
Node* Game::_FlyStarTrail() {
  Node* steps = Top(gameui, "steps");
  Node* star = Top(gameui, "starbar/star2");
  Camera* cam = Camera::main();
  if (!steps || !star || !cam) return nullptr;
  // The top bar is laid out in pixels; the flight's offsets are in tenths of the screen's height.
  const float unit = float(Screen::height()) / 10.0f;
  const Vec3 at = steps->position();
  const Vec3 from{at.x - 0.5f * unit, at.y, 0};
  const std::vector<Vec3> screenPath = UIBase::Bezier3Path(from, {at.x - 2.9f * unit, at.y - 0.35f * unit, 0},
                                                           {at.x - 0.1f * unit, at.y - 5 * unit, 0}, star->position());
  // Drawn with the scene, just in front of the camera, where it covers the same pixels.
  constexpr float kDepth = 5.0f, kStarPixels = 90.0f;
  auto toWorld = [cam](Vec3 p) { return cam->ScreenToWorldPoint({p.x, p.y, kDepth}); };
  // World length of one pixel at that depth, which ties the trail's scale to the camera and the
  // screen size.
  const float perPixel = Vec3::Distance(toWorld(from), toWorld({from.x + 1, from.y, 0}));
  const float size = perPixel * kStarPixels;
  Node* trail = Effects::Spawn("eff/startrail/StarTrail", toWorld(from), UIBase::GetRootObjcet("eff"), 0);
  if (!trail) return nullptr;
  trail->SetRotation(cam->node()->rotation());
  trail->localScale = {0, 0, 0};
  std::vector<Vec3> path;
  for (Vec3 p : screenPath) path.push_back(toWorld(p));
  // The steps add up to 1.1 s (0.1 + 0.1 + 0.1 + 0.8), the delay of the "star_trail" timer in
  // _StarBarFinish. Change both together, or the star lights too early or too late.
  Sequence seq;
  seq.Append(Tween::Scale(trail, 1.2f * size, 0.1f))
      .Append(Tween::Scale(trail, size, 0.1f))
      .AppendInterval(0.1f)
      .Append(Tween::Path(trail, std::move(path), 0.8f).SetEase(Ease::Linear).SetOrientToPath())
      .SetLink(trail);
  return trail;
}

// With starStep3 at 8 and starStep2 at 4, 8 steps left give 3 stars, 4 to 7 give 2, and 3 or fewer
// give 1.
int Game::StarsFor(int steps) const {
  const MapTile* map = CurMap();
  if (!map) return 1;
  if (steps >= map->starStep3) return 3;
  if (steps < map->starStep2) return 1;
  return 2;
}

// The first call decides the level and later ones return at once, so a win and a timeout cannot
// both count. The delay postpones the showing alone: the level has ended as soon as this returns.
void Game::ToResult(bool win, float delay, int loseType) {
  if (bEnd) return;
  if (!hasResult) {
    hasResult = true;
    // The last field, shownAt, stays -1 until the result is shown; _LotClearedWatch reads that as
    // still pending.
    result = GameResult{win, loseType, 0, delay, Time::frameCount(), -1};
  }
  if (delay > 0) {
    bDelayEnd = true;
    Game* self = this;
    int64_t build = build_;
    UIBase::AddTime([self, build, win, loseType] {
      // A level rebuilt meanwhile has no result pending.
      if (self->build_ != build) return;
      self->bDelayEnd = false;
      self->_ShowResult(win, loseType);
    }, delay, node(), "", true, true);
  } else {
    _ShowResult(win, loseType);
  }
  // Freezes the clock where the level ended, also while a delayed result is waiting.
  UIBase::DelTime(node(), "remainTime");
  bEnd = true;
}

void Game::_ShowResult(bool win, int loseType) {
  int stars = StarsFor(remainStep);
  // Frame and stars are stamped at the first showing and kept if it is shown again.
  if (result.shownAt < 0) {
    result.shownAt = Time::frameCount();
    result.stars = stars;
  }
  TouchLocks::Unlock("out_car_success_lock");
  int left = 0;
  for (Car* c : mCars)
    if (static_cast<int>(c->emms) < static_cast<int>(EmMStatus::OUT)) ++left;
  // Stored before the callback runs, so the callback can already read it.
  s_carsLeftAtEnd() = left;
  if (auto& fn = s_showResult()) fn(win, stars, loseType);
}

// Asks two questions of the cars. cleared means none is still in the lot; gone is stricter and
// also rules out cars at WAIT. A CAR3 on its way out can settle both, but each walk stops at the
// first car in list order that decides it.
void Game::_LotClearedWatch() {
  bool cleared = true, gone = true;
  for (Car* c : mCars) {
    bool big = c->emtt == EmTType::CAR3;
    EmMStatus s = c->emms;
    if (big && (s == EmMStatus::WAIT || s == EmMStatus::OUT || s == EmMStatus::ROAD || s == EmMStatus::END)) break;
    if (s == EmMStatus::NULL_ || s == EmMStatus::PARK || s == EmMStatus::BALL) {
      cleared = false;
      break;
    }
  }
  for (Car* c : mCars) {
    bool big = c->emtt == EmTType::CAR3;
    EmMStatus s = c->emms;
    if (big && (s == EmMStatus::OUT || s == EmMStatus::ROAD || s == EmMStatus::END)) {
      cleared = true;
      break;
    }
    if (static_cast<int>(s) <= static_cast<int>(EmMStatus::WAIT)) {
      gone = false;
      break;
    }
  }
  // Held from the lot's clearing until the result shows, which releases it; a result already shown
  // (a skip shows at once, before its window has opened) would never release it again.
  if ((bEnd || (cleared && !TouchLocks::IsLocked())) && result.shownAt < 0 && !_ResultWindowShown())
    TouchLocks::Lock("out_car_success_lock");
  if (bEnd || gone) {
    // Drops the timer before the fade starts, so a further tick does not start it again.
    UIBase::DelTime(node(), "out_car_success_time");
    _FadeSides();
  }
}

// Recognises the window by a component named "ResultUI" on the current popup. Content already
// destroyed counts as not shown.
bool Game::_ResultWindowShown() {
  UIBase* ui = UIBase::Existing();
  Node* content = ui ? ui->GetCurPOPContent() : nullptr;
  if (!content || content->destroyed()) return false;
  for (const auto& c : content->components())
    if (c->TypeName() == "ResultUI") return true;
  return false;
}

void Game::_SetSideAlpha(float alpha) {
  Node* ui = gameui.get();
  if (!ui) return;
  // A fade still running would overwrite this alpha at its next step.
  UIBase::DelTime(node(), "side_fade");
  for (const char* side : {"left", "right"}) SetGroupAlpha(ui->FindChild(side), alpha);
}

// Waits 0.3 s, then fades both side panels from 1 to 0 in another 0.3 s. The build is checked at
// both stages and the interface is looked up at each step, since either may change in between.
void Game::_FadeSides() {
  Game* self = this;
  int64_t build = build_;
  UIBase::AddTime([self, build] {
    if (self->build_ != build) return;
    UIBase::AddTimePr([self, build](float p) {
      if (self->build_ != build) return;
      Node* ui = self->gameui.get();
      if (!ui) return;
      for (const char* side : {"left", "right"}) SetGroupAlpha(ui->FindChild(side), 1 - p);
    }, 0.3f, self->node(), "side_fade");
  }, 0.3f, node(), "side_fade_wait", true, true);
}

void Game::_SpawnWinEff() {
  Node* scenerys = node()->FindChild("scenerys");
  UIBase* ui = UIBase::Existing();
  if (!ui || !scenerys) return;
  // Takes the prefab the interface already holds and loads it from the assets otherwise. If
  // neither gives one, the level goes on without the effect.
  auto p = ui->GetPrefab("wineff");
  if (!p) p = AssetKind<Prefab>::Load("eff/win/wineff");
  Node* eff = p ? p->Instantiate(scenerys) : nullptr;
  if (!eff) return;
  eff->name = "wineff";
  ui->AddEff(eff, scenerys);
}

// Puts one bubble beside each CAR3, at its traTop node or, lacking that, at the car itself. The
// sideways shift of 40 is multiplied by scaleFactor to follow the screen's size. Without a
// translation the key itself is shown.
void Game::_ShowRescueBubbles() {
  UIBase* ui = UIBase::Existing();
  if (!ui) return;
  std::string text = "find_w_f_m";
  if (I18NManager* i = I18NManager::Existing(); i && i->IsLoaded())
    if (std::string s = i->Localize(text); !s.empty()) text = s;
  for (Car* c : mCars) {
    if (c->emtt != EmTType::CAR3) continue;
    Node* top = c->traTop.get();
    Vec3 at = ui->WorldToScreenPoint(top ? top->position() : c->position(), "");
    at.x += 40 * ui->scaleFactor;
    ui->ShowBubble(true, at, text);
  }
}

void Game::_WinEffWatch() {
  // With no cars the loop below would find nothing to object to, and the win would start on an
  // empty lot.
  if (mCars.empty()) return;
  for (Car* c : mCars)
    if (c->emms != EmMStatus::ROAD) return;
  if (_MaxGateDistance() <= 9) {
    // Stops the clock so that time cannot run out during the finish, and drops "game_win_eff_time"
    // so the event is not sent twice. A DIFFICULTY level goes through _StarBarFinish first, which
    // sends "game_win_eff" itself when the bar is done.
    UIBase::DelTime(node(), "remainTime");
    UIBase::DelTime(node(), "game_win_eff_time");
    GameBus::Send(playerRecord.emlvt == EmLvType::DIFFICULTY ? "star_bar_eff" : "game_win_eff");
  }
}

}  // namespace unpark

#include "app/common/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/common/AppSetup.h"
#include "app/common/StopSignal.h"
#include "board/Game.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "progress/screens/ResultUI.h"
#include "progress/record/UserData.h"
#include "tables/MapConfig.h"

namespace unpark {
namespace {

constexpr float kShrink = 0.3f;  // the motion tests collisions on a rect this much smaller each side
constexpr float kRoleMargin = 1.2f;

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

Game* FindGame() {
  Node* board = Scenes::Active().FindRoot("board");
  return board ? board->GetComponent<Game>() : nullptr;
}

// The car's collision rect swept from where it stands to where its run along moveAngle ends.
RectF Sweep(Game& g, Car* car, float a) {
  S4Side S = g.GetMapTile4Side();
  Vec2 G = car->GetGridSize();
  Vec3 P = car->position(), T = P;
  if (a == 0) T.z = S.top - G.y / 2;
  else if (a == 90) T.x = S.right - G.x / 2;
  else if (a == 180) T.z = S.bottom + G.y / 2;
  else T.x = S.left + G.x / 2;
  RectF r = car->GetRectCollider();
  r.x += kShrink;
  r.y += kShrink;
  r.width -= 2 * kShrink;
  r.height -= 2 * kShrink;
  float dx = T.x - P.x, dz = T.z - P.z;
  RectF s = r;
  s.x = std::min(r.x, r.x + dx);
  s.y = std::min(r.y, r.y + dz);
  s.width = r.width + std::fabs(dx);
  s.height = r.height + std::fabs(dz);
  return s;
}

bool Idle(const Car* c) {
  return c->emms == EmMStatus::NULL_ && !c->bTouchLock && c->node()->activeInHierarchy();
}

bool Moving(const Game& g) {
  for (const Car* c : g.mCars)
    if (c->emms == EmMStatus::PARK || c->emms == EmMStatus::BALL) return true;
  return false;
}

ResultUI* CurrentResult() {
  UIBase* ui = UIBase::Existing();
  Node* content = ui ? ui->GetCurPOPContent() : nullptr;
  return content && !content->destroyed() ? content->GetComponent<ResultUI>() : nullptr;
}

Node* CurrentOffer() {
  UIBase* ui = UIBase::Existing();
  Node* content = ui ? ui->GetCurPOPContent() : nullptr;
  if (!content || content->destroyed()) return nullptr;
  for (const auto& c : content->components())
    if (c->TypeName() == "BossLvUI" || c->TypeName() == "BigcarLvUI") return content;
  return nullptr;
}

// A pop-up that opens over a level by itself (the sign-in, the box hint): not a result or an offer.
Node* CurrentNotice() {
  UIBase* ui = UIBase::Existing();
  Node* content = ui ? ui->GetCurPOPContent() : nullptr;
  if (!content || content->destroyed() || CurrentResult() || CurrentOffer()) return nullptr;
  return content;
}

bool Pressable(Node* n) {
  if (!n || !n->activeInHierarchy()) return false;
  auto* img = n->GetComponent<UIImage>();
  return !img || img->alpha >= 0.99f;
}

bool Locked() {
  UIBase* ui = UIBase::Existing();
  return TouchLocks::IsLocked() || (ui && ui->IsTouchLock());
}

}  // namespace

std::string AutoplayLevel::Json() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "{\"key\": \"%s\", \"win\": %s, \"stars\": %d, \"moves\": %d, \"frames\": %lld, \"coin\": %d, "
                "\"ms\": %.0f}",
                key.c_str(), win ? "true" : "false", stars, moves, static_cast<long long>(frames), coin, ms);
  return buf;
}

bool AutoplayDriver::RunIsFree(Game& g, Car* car, float a) {
  RectF s = Sweep(g, car, a);
  for (Tile* b : g.mBarriers)
    if (b->IsCollider(s)) return false;
  for (Tile* p : g.mPillars)
    if (p->IsCollider(s) || p->IsPillarsCollider(s)) return false;
  for (Tile* b : g.mBoxs)
    if (b->IsCollider(s)) return false;
  for (Car* o : g.mCars)
    if (o != car && o->idx != car->idx && o->emms != EmMStatus::ROAD && o->IsCollider(s)) return false;
  return true;
}

bool AutoplayDriver::RunIsSafe(Game& g, Car* car, float a) {
  RectF s = Sweep(g, car, a);
  RectF wide{s.x - kRoleMargin, s.y - kRoleMargin, s.width + 2 * kRoleMargin, s.height + 2 * kRoleMargin};
  for (Tile* r : g.mRoles)
    if (r->IsCollider(wide)) return false;
  for (Tile* c : g.mCovers)
    if (c->bCoverWaterSpray && c->IsCollider(s)) return false;
  return true;
}

bool AutoplayDriver::ChooseFlick(Game& g, Flick* out, int rotation) {
  std::vector<Car*> idle;
  for (Car* c : g.mCars)
    if (Idle(c)) idle.push_back(c);
  if (idle.empty()) return false;
  bool anyFree = false;
  for (Car* c : idle)
    for (float a : {c->angle, std::fmod(c->angle + 180.0f, 360.0f)}) {
      float h = std::nearbyint(a);
      if (!RunIsFree(g, c, h)) continue;
      anyFree = true;
      if (!RunIsSafe(g, c, h)) continue;
      *out = {c, h, true};
      return true;
    }
  // A free run exists but is not safe yet: wait for it. Cars still leaving the lot may be what
  // blocks the others, so they are waited for before a blocked car is flicked.
  if (anyFree) return false;
  for (const Car* c : g.mCars)
    if (c->emms == EmMStatus::WAIT || c->emms == EmMStatus::OUT) return false;
  size_t start = static_cast<size_t>(rotation) % idle.size();
  for (size_t k = 0; k < idle.size(); ++k) {
    Car* c = idle[(start + k) % idle.size()];
    float h = std::nearbyint(rotation % 2 == 0 ? c->angle : std::fmod(c->angle + 180.0f, 360.0f));
    if (!RunIsSafe(g, c, h)) continue;
    *out = {c, h, false};
    return true;
  }
  return false;
}

void AutoplayDriver::_Queue(int at, int type, Vec2 pos) { queue_.push_back({frame_ + at, type, pos}); }

void AutoplayDriver::_Press(Node* widget) {
  Vec3 p = UIBase::UIWorldPosition(widget);
  _Queue(0, 0, {p.x, p.y});
  _Queue(2, 2, {p.x, p.y});
  busyUntil_ = frame_ + 10;
}

void AutoplayDriver::Tick() {
  ++frame_;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->frame > frame_) {
      ++it;
      continue;
    }
    PointerType t = it->type == 0 ? PointerType::Down : it->type == 1 ? PointerType::Move : PointerType::Up;
    Input::Queue({t, it->pos, 0});
    it = queue_.erase(it);
  }
  if (Done()) return;
  Game* g = FindGame();
  if (!g) return;
  switch (state_) {
    case State::WaitScene:
      if (!g->hasResult && !g->bEnd && !g->mCars.empty()) _StartLevel(*g);
      break;
    case State::Play: _Play(*g); break;
    case State::Result: _Result(*g); break;
    case State::Next: _Next(*g); break;
  }
}

void AutoplayDriver::_StartLevel(Game& g) {
  state_ = State::Play;
  levelStart_ = frame_;
  levelStartMs_ = NowMs();
  moves_ = 0;
  rotation_ = 0;
  decided_.reset();
  stuckWhy_.clear();
  const MapTile* map = g.CurMap();
  planner_ = map ? std::make_unique<prover::LivePlanner>(*map) : nullptr;
}

void AutoplayDriver::_Play(Game& g) {
  if (planner_) planner_->Watch(g, frame_);
  if (CurrentResult()) {
    pending_ = {};
    pending_.key = MapConfig::LevelKey(g.emlvt, g.maplv);
    pending_.win = g.result.win;
    pending_.stars = g.result.stars;
    // The moves the game counted (a press it ignored, say during the lot's appearance, is none).
    const MapTile* map = g.CurMap();
    pending_.moves = map && map->limitStep > 0 ? map->limitStep - g.remainStep : moves_;
    pending_.frames = frame_ - levelStart_;
    state_ = State::Result;
    resultSince_ = frame_;
    return;
  }
  if (frame_ - levelStart_ > kLevelFrameCap && !g.bEnd) {
    // Stuck: the level is given up as lost.
    g.ToResult(false, 0, 1);
    return;
  }
  if (Node* notice = CurrentNotice()) {
    // Answered before the board is touched again; it covers the lot until it has gone.
    if (frame_ < busyUntil_ || !queue_.empty() || Locked()) return;
    for (const char* name : {"claimBtn", "closeBtn", "okBtn"})
      if (Node* b = notice->FindDeep(name); Pressable(b)) {
        _Press(b);
        busyUntil_ = frame_ + 10;
        break;
      }
    return;
  }
  if (frame_ < busyUntil_ || !queue_.empty() || g.bEnd || Locked()) return;
  if (_PlanFlick(g)) return;
  if (Moving(g)) return;
  Flick f;
  if (!ChooseFlick(g, &f, rotation_)) return;
  if (!f.freeRun) ++rotation_;
  if (std::getenv("UNPARK_AUTOPLAY_TRACE"))
    std::fprintf(stderr, "autoplay: %s car idx %d heading %.0f run %.0f %s\n", MapConfig::LevelKey(g.emlvt, g.maplv).c_str(),
                 f.car->idx, f.car->angle, f.moveAngle, f.freeRun ? "free" : "blocked");
  _Flick(g, f.car, f.moveAngle);
}

// True while the planner has the level in hand (flicking or waiting); false hands this frame to
// the fallback policy.
bool AutoplayDriver::_PlanFlick(Game& g) {
  if (!planner_) return false;
  const float dt = Time::deltaTime() > 0 ? Time::deltaTime() : 1.0f / 60.0f;
  if (!decided_) {
    if (!planner_->AtRest(g, frame_)) return true;
    prover::LiveDecision d = planner_->Decide(g);
    if (d.kind == prover::LiveDecision::Kind::Won) return true;  // the ending is on its way
    if (d.kind == prover::LiveDecision::Kind::Stuck) {
      if (d.why != stuckWhy_)
        Log::Info("autoplay: " + MapConfig::LevelKey(g.emlvt, g.maplv) + " the planner falls back: " + d.why);
      stuckWhy_ = d.why;
      return false;
    }
    decided_ = d;
    decidedAt_ = frame_;
  }
  // A step that found no safe moment for long is dropped; the board is read and solved again.
  if (frame_ - decidedAt_ > std::llround(30.0 / dt)) {
    decided_.reset();
    return true;
  }
  Car* car = prover::LivePlanner::CarOfRecord(g, decided_->step.tile);
  if (!car) {
    decided_.reset();
    return true;
  }
  if (!planner_->LaunchIsSafe(g, frame_, dt, *decided_)) return true;
  const std::string& dir = decided_->step.dir;
  float a = dir == "up" ? 0.0f : dir == "right" ? 90.0f : dir == "down" ? 180.0f : 270.0f;
  if (std::getenv("UNPARK_AUTOPLAY_TRACE"))
    std::fprintf(stderr, "autoplay: %s record %d %s after %lld frames\n", MapConfig::LevelKey(g.emlvt, g.maplv).c_str(),
                 decided_->step.tile, dir.c_str(), static_cast<long long>(frame_ - decidedAt_));
  _Flick(g, car, a);
  // The gesture ends two frames on; the board is at rest again only after that.
  planner_->Flicked(*decided_, frame_ + 2, dt);
  decided_.reset();
  return true;
}

bool AutoplayDriver::FlickGesture(Car* car, float moveAngle, Vec2* from, Vec2* to) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vec3 p = car->position();
  float rad = moveAngle * kDeg2Rad;
  Vec3 q = p + Vec3{std::sin(rad), 0, std::cos(rad)};
  Vec3 sp = cam->WorldToScreenPoint(p), sq = cam->WorldToScreenPoint(q);
  Vec2 d{sq.x - sp.x, sq.y - sp.y};
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0) return false;
  *from = {sp.x, sp.y};
  *to = {sp.x + d.x / len * 40.0f, sp.y + d.y / len * 40.0f};
  return true;
}

// Down, a move to the end of the flick, up: one frame apart.
void AutoplayDriver::_Flick(Game&, Car* car, float moveAngle) {
  Vec2 from, to;
  if (!FlickGesture(car, moveAngle, &from, &to)) return;
  _Queue(0, 0, from);
  _Queue(1, 1, to);
  _Queue(2, 2, to);
  ++moves_;
  busyUntil_ = frame_ + 6;
}

void AutoplayDriver::_Result(Game&) {
  ResultUI* r = CurrentResult();
  if (!r) {
    // The window has gone: the level is over and the record has moved on.
    const UserData* u = UserData::user.get();
    pending_.coin = u ? u->coin : 0;
    pending_.ms = NowMs() - levelStartMs_;
    played_.push_back(pending_);
    if (onLevel_) onLevel_(pending_);
    state_ = State::Next;
    return;
  }
  if (frame_ < busyUntil_ || !queue_.empty() || Locked()) return;
  Node* root = r->node();
  Node* up = root->FindDeep("btns0");
  Node* low = root->FindDeep("btns1");
  auto entry = [](Node* row, int k) { return row ? row->FindChild("btn" + std::to_string(k)) : nullptr; };
  // The plain way on, in order of preference; a lost level is retried.
  for (Node* b : {entry(low, 0), entry(up, 6), entry(low, 3), entry(up, 0), entry(low, 2), entry(low, 1),
                  entry(up, 3)})
    if (Pressable(b)) {
      _Press(b);
      return;
    }
}

void AutoplayDriver::_Next(Game& g) {
  if (Node* offer = CurrentOffer()) {
    if (frame_ < busyUntil_ || !queue_.empty() || Locked()) return;
    if (Node* ok = offer->FindDeep("okBtn"); Pressable(ok)) _Press(ok);
    return;
  }
  if (!g.hasResult && !g.bEnd && !g.mCars.empty() && !CurrentResult()) _StartLevel(g);
}

int Autoplay::RunHeadless(const char* argv0, const AutoplayOptions& opts, std::FILE* out, std::string* error) {
  if (!AppSetup::Init(argv0, opts.dataDir, opts.seed, error)) return 2;
  HeadlessBackend backend;
  Engine& engine = Engine::Get();
  Backend* previous = engine.backend();
  engine.SetBackend(&backend);
  if (opts.maps) AppSetup::SetMapsFile(*opts.maps);
  AppSetup::StartGame();
  const double t0 = NowMs();
  int won = 0;
  AutoplayDriver driver(opts.levels, [out, &won](const AutoplayLevel& l) {
    if (l.win) ++won;
    std::fprintf(out, "%s\n", l.Json().c_str());
    std::fflush(out);
  });
  // Start-up hands work to worker threads, so the scene's opening is bounded by the wall clock.
  const double deadline = t0 + 30000.0 + 20000.0 * opts.levels;
  while (!StopRequested() && !AppSetup::StartupStopped() && !driver.Done() && NowMs() < deadline && engine.Step()) {
    driver.Tick();
    if (!FindGame()) std::this_thread::yield();
  }
  const int played = static_cast<int>(driver.Played().size());
  std::fprintf(out, "{\"levels\": %d, \"won\": %d, \"ms\": %.0f}\n", played, won, NowMs() - t0);
  engine.SetBackend(previous);
  AppSetup::Shutdown();
  if (auto stopped = AppSetup::StartupStopped()) {
    if (error) *error = *stopped;
    return 1;
  }
  // Asked to stop: the save is written, and that is a clean end.
  if (StopRequested()) return 0;
  if (played < opts.levels) {
    if (error) *error = "played " + std::to_string(played) + " of " + std::to_string(opts.levels) + " levels";
    return 1;
  }
  return won == played ? 0 : 1;
}

}  // namespace unpark

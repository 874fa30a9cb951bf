// Cars on the way out: joining the ring when there is a gap, rolling out with a turning arc,
// cruising with the corner arcs, the gate pole, the bonus second and the exhaust trail.
#include <cmath>

#include "board/SkinLooks.h"
#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "engine/model/ModelCache.h"
#include "framework/GameAnalytics.h"
#include "framework/UIBase.h"
#include "traffic/Roads.h"

namespace unpark {

namespace {
const std::vector<std::string> kWaitFaces{"face_1", "face_3", "face_9", "face_10"};
const std::vector<std::string> kGateFaces{"face_11", "face_12", "face_20", "face_21", "face_22"};
// Directions on the ground plane: the y of these vectors is added to world z.
constexpr Vec2 kRight{1, 0}, kLeft{-1, 0}, kUp{0, 1}, kDown{0, -1};

float _AngleToRadian(float angle) { return angle * 0.017453292f; }
// Inverse of arc length = angle * radius: an arc of 1.57 at radius 1 is about 90 degrees. The
// radius must not be 0.
float _ArclenRadiusToAngle(float arclen, float radius) {
  return arclen / radius / 3.14159265358979f * 180.0f;
}
}  // namespace

// Shifts the car one heading step along moveAngle, reads its collider there and puts it back, so
// the position is unchanged for the caller. The lowest overlapping index wins, and k is left alone
// when nothing is hit.
bool Game::_ProbeRoad(Car* car, int* k) const {
  if (!roads) return false;
  Vec3 keep = car->position();
  Vec2 d = HeadingDir(car->moveAngle);
  car->SetPosition({keep.x + d.x, keep.y, keep.z + d.y});
  RectF probe = car->GetRectCollider();
  car->SetPosition(keep);
  for (size_t i = 0; i < roads->mRoads.size(); ++i)
    if (roads->mRoads[i].GetRectCollider().Overlaps(probe)) {
      *k = static_cast<int>(i);
      return true;
    }
  return false;
}

void Game::_EnterRoadStep(Car* car) {
  int k = 0;
  if (!_ProbeRoad(car, &k)) return;
  car->roadIdx = k;
  car->onroadIdxs.clear();
  bool front = car->IsFrontOut();
  // The span of ring segments the car will need, relative to the touched one: a CAR0 leaving front
  // first at k = 40 claims 40 to 44, backing out it claims 38 to 41. The initial 0 and -1 make an
  // empty span for other types, which _BeEnterRoad lets through. Ends may fall outside the road
  // list; _getRoutelen adds nothing for such indices.
  int lo = 0, hi = -1;
  switch (car->emtt) {
    case EmTType::CAR0: lo = front ? k : k - 2; hi = front ? k + 4 : k + 1; break;
    case EmTType::CAR1: case EmTType::CAR4: lo = front ? k - 1 : k - 2; hi = front ? k + 3 : k + 1; break;
    case EmTType::CAR2: lo = front ? k - 2 : k - 4; hi = front ? k + 3 : k + 1; break;
    case EmTType::CAR3: lo = front ? k - 2 : k - 5; hi = front ? k + 3 : k + 2; break;
    default: break;
  }
  for (int i = lo; i <= hi; ++i) car->onroadIdxs.push_back(i);
  if (_BeEnterRoad(car)) {
    car->emms = EmMStatus::OUT;
    _AddMoveTime(car);
    car->RemoveFace();
    PlayGiftBox(car);
    GameAnalytics::CarOut();
  } else {
    // The claimed span stays in onroadIdxs, and _UpdateWait tests that same span again until there
    // is a gap.
    car->emms = EmMStatus::WAIT;
    car->PlayColliderAnim(car->moveAngle);
    car->PlayFace(GameModel::RandomArray(kWaitFaces));
    GameBus::PlaySound("out_horn");
  }
}

void Game::_UpdateWait(Car* car) {
  if (!_BeEnterRoad(car)) return;
  car->emms = EmMStatus::OUT;
  // Tells _UpdateOut that the car starts from a standstill, so it speeds up from 0 along its arc.
  car->bWaitToOut = true;
  _AddMoveTime(car);
  PlayGiftBox(car);
  GameAnalytics::CarOut();
}

// Compares both ends of the claimed span with both ends of each car in state OUT or ROAD. Indices
// grow in driving direction, so a lower tidx lies behind: an end at 44 and another car's end at 38
// on straight road are 6 apart, which blocks the entry. An end ahead at 45 is 1 away and does not.
// Backing out takes longer room, hence 9 instead of 7.
bool Game::_BeEnterRoad(Car* opcar) const {
  if (opcar->onroadIdxs.empty()) return true;
  int s[2] = {opcar->onroadIdxs.front(), opcar->onroadIdxs.back()};
  float behindGap = opcar->IsFrontOut() ? 7.0f : 9.0f;
  for (const Car* o : mCars) {
    if (o == opcar || (o->emms != EmMStatus::OUT && o->emms != EmMStatus::ROAD) || o->onroadIdxs.empty()) continue;
    int t[2] = {o->onroadIdxs.front(), o->onroadIdxs.back()};
    for (int sidx : s)
      for (int tidx : t) {
        float L = _getRoutelen(sidx, tidx);
        if (sidx >= tidx ? L < behindGap : L < 0.5f) return false;
      }
  }
  return true;
}

// Sums the segments from the lower index up to, but not including, the higher one, so the order of
// the arguments does not matter. From 10 to 14 with a curve at 12 gives 3 + 3.14 = 6.14. Index 0
// and indices beyond the list add nothing.
float Game::_getRoutelen(int sidx, int tidx) const {
  if (!roads) return 0;
  int n = static_cast<int>(roads->mRoads.size());
  float len = 0;
  for (int i = std::min(sidx, tidx); i < std::max(sidx, tidx); ++i)
    if (i >= 1 && i < n) len += roads->mRoads[static_cast<size_t>(i)].curve ? 3.14f : 1.0f;
  return len;
}

void Game::_UpdateOut(Car* car, float step) {
  const float m = car->ModelLocalZ();
  S4Side S = GetMapTile4Side();
  Vec2 G = car->GetGridSize();
  const bool front = car->IsFrontOut();
  const float a = car->moveAngle;
  // While the model sits ahead of the root, slide the root to a stop measured from the lot's side.
  // With top = 5, G.y = 2 and m = 0.5 the target z is 4.5 front first and 5.5 backing out. Only
  // the axis of travel changes, and the turn waits until the target is reached.
  if (m > 0) {
    Vec3 rp = car->position();
    if (a == 0) rp.z = front ? S.top - G.y / 2 + m : S.top + G.y / 2 - m;
    else if (a == 90) rp.x = front ? S.right - G.x / 2 + m : S.right + G.x / 2 - m;
    else if (a == 180) rp.z = front ? S.bottom + G.y / 2 - m : S.bottom - G.y / 2 + m;
    else if (a == 270) rp.x = front ? S.left + G.x / 2 - m : S.left - G.x / 2 + m;
    car->SetPosition(MoveTowards(car->position(), rp, step));
    if (!SamePos(car->position(), rp)) return;
  }
  int k = 0;
  if (!_ProbeRoad(car, &k)) return;
  car->roadIdx = k;
  const float h = car->modelAngle;
  const Vec3 P = car->ModelWorldPos();
  const int col = car->idx % lvwidth, row = car->idx / lvwidth;
  if (a == 0) {
    // Cells left between the car and the corner ahead in driving direction: width 6, column 3 and
    // a car 1 wide leave 2. _GoCurve uses 0 and 1 to pick the half turn around that corner.
    float grid = float(lvwidth - col) - G.x;
    if (h != a && float(col) < grid) {
      // Backing out on the left: straight back first, the swing comes at the end of it.
      float dist = m + 1.5f + (car->emtt == EmTType::CAR0 ? 1.75f : 0.0f);
      // A start below the target is what makes _UpdateRoad run the straight phase first. Both
      // values are world z, which works because only cars moving at heading 0 get here.
      car->slStartDis = car->position().z;
      car->slTargetDis = car->slStartDis + dist;
      car->emms = EmMStatus::ROAD;
      car->SetAcceleration(GameModel::game_outSpeed, 0, dist);
      return;
    }
    _GoCurve(car, grid, kRight, kLeft, h, P);
  } else if (a == 90) {
    _GoCurve(car, float(lvheight - row) - G.y, kDown, kUp, h, P);
  } else if (a == 180) {
    _GoCurve(car, float(col), kLeft, kRight, h, P);
  } else {
    // The left road runs straight on to the exit with no corner ahead, so -1 rules out the half
    // turn.
    _GoCurve(car, -1, kUp, kDown, h, P);
  }
  // Must follow _GoCurve, which sets ccTargetArclen. A backing car slows to a stop over the arc,
  // since it then has to drive off forwards; a car that waited speeds up from rest.
  if (h != a) car->SetAcceleration(GameModel::game_outSpeed, 0, car->ccTargetArclen);
  else if (car->bWaitToOut) car->SetAcceleration(0, GameModel::game_outSpeed, car->ccTargetArclen);
  car->emms = EmMStatus::ROAD;
}

// Picks radius, sweep and centre, with the centre at r from the model along dir. Front first, a
// CAR1 at (1, 5) moving at heading 0 turns about (3, 5) with radius 2 and ends at (3, 7) facing
// 90. Backing out uses the opposite side and turns counterclockwise, so the car still ends up
// facing the driving direction.
void Game::_GoCurve(Car* car, float grid, Vec2 goDir, Vec2 backDir, float h, Vec3 P) {
  float r = 0, turn = 90;
  bool cw = true;
  Vec2 dir = goDir;
  const EmTType t = car->emtt;
  if (h != car->moveAngle) {
    switch (t) {
      case EmTType::CAR0: r = 2.5f; break;
      case EmTType::CAR1: case EmTType::CAR4: r = 1.0f; break;
      case EmTType::CAR2: r = 1.5f; break;
      case EmTType::CAR3: r = 2.0f; break;
      default: r = 0; break;
    }
    dir = backDir;
    cw = false;
  } else if (grid == 1) {
    // Next to a corner there is no room for two quarter turns, so one half turn carries the car
    // onto the following side.
    r = t == EmTType::CAR3 ? 2.0f : 1.75f;
    turn = 180;
  } else if (grid == 0) {
    r = t == EmTType::CAR3 ? 1.5f : 1.25f;
    turn = 180;
  } else {
    switch (t) {
      case EmTType::CAR0: r = 2.5f; break;
      case EmTType::CAR1: case EmTType::CAR4: r = 2.0f; break;
      case EmTType::CAR2: r = 1.5f; break;
      case EmTType::CAR3: r = 1.0f; break;
      default: return;
    }
  }
  _ccArcBefore(car, {P.x + r * dir.x, P.z + r * dir.y}, r, turn, cw);
}

void Game::_ccArcBefore(Car* car, Vec2 ccpos, float ccradius, float turnAngle, bool clockwise) {
  Vec3 p = car->ModelWorldPos();
  car->ccpos = ccpos;
  car->ccradius = ccradius;
  float ang = std::atan((p.z - ccpos.y) / (p.x - ccpos.x)) * kRad2Deg;
  // atan covers only -90 to 90, so a model left of the centre needs another 180. Straight above or
  // below, the division gives an infinity and atan yields 90 or -90.
  if (p.x - ccpos.x < 0) ang = std::fmod(ang, 360.0f) + 180.0f;
  car->ccAngle = ang;
  car->ccStartArclen = 0;
  car->ccTargetArclen = _AngleToRadian(turnAngle) * ccradius;
  // Adding 360 before subtracting keeps the result from going negative: heading 0 turned 90
  // counterclockwise gives 270.
  car->ccTargetAngle = clockwise ? std::fmod(car->modelAngle + turnAngle, 360.0f)
                                 : std::fmod(car->modelAngle + 360.0f - turnAngle, 360.0f);
  car->ccClockwise = clockwise;
}

void Game::_ccArcRun(Car* car, float arcspeed) {
  if (car->ccStartArclen >= car->ccTargetArclen) return;
  // The last step is cut to what remains of the arc, so the car cannot overshoot.
  float b = std::min(car->ccTargetArclen - car->ccStartArclen, arcspeed);
  float c = car->ccClockwise ? b : -b;
  float turned = _ArclenRadiusToAngle(c, car->ccradius);
  // ccAngle is measured counterclockwise while headings grow clockwise, so the same turn is
  // subtracted here and added to the model angle below.
  car->ccAngle -= turned;
  float rad = car->ccAngle * kDeg2Rad;
  car->SetModelWorldPos({car->ccpos.x + car->ccradius * std::cos(rad), 0, car->ccpos.y + car->ccradius * std::sin(rad)});
  car->ccStartArclen += b;
  if (car->ccStartArclen < car->ccTargetArclen) {
    car->SetModelAngle(car->modelAngle + turned);
  } else {
    // Snap to the exact target, because the corner tests in _UpdateRoad compare headings with ==.
    // Zeroing both lengths then ends the arc phase.
    car->SetModelAngle(car->ccTargetAngle);
    car->ResetCarToModel();
    car->ccStartArclen = 0;
    car->ccTargetArclen = 0;
  }
}

// Runs one phase per call, in this order: the straight backing stretch, a pending arc, then
// cruising. Corner arcs are prepared while cruising and driven from the next call on.
void Game::_UpdateRoad(Car* car, float step) {
  if (car->slStartDis < car->slTargetDis) {
    Vec3 p = car->position();
    Vec3 target{p.x, p.y, car->slTargetDis};
    car->SetPosition(MoveTowards(p, target, step));
    car->slStartDis = car->position().z;
    if (SamePos(car->position(), target)) {
      car->slStartDis = car->slTargetDis;
      Vec3 mp = car->ModelWorldPos();
      // The car now faces 180 and swings forward about a point to its right in world x, ending at
      // heading 90, the driving direction on the top road.
      _ccArcBefore(car, {mp.x + 1, mp.z}, 1, 90, false);
      car->SetAcceleration(0, GameModel::game_outSpeed, car->ccTargetArclen);
    }
    return;
  }
  if (car->ccStartArclen < car->ccTargetArclen) {
    _ccArcRun(car, step);
    return;
  }
  // Assume the car has left the road; any overlapping segment below sets ROAD again.
  car->emms = EmMStatus::END;
  const float h = car->modelAngle;
  Vec2 d = HeadingDir(h);
  Vec3 root = car->position();
  car->SetPosition({root.x + step * d.x, root.y, root.z + step * d.y});
  RectF rect = car->GetRectCollider();
  car->onroadIdxs.clear();
  if (roads) {
    for (size_t i = 0; i < roads->mRoads.size(); ++i) {
      const Roads::_Road& seg = roads->mRoads[i];
      if (!seg.GetRectCollider().Overlaps(rect)) continue;
      int k = static_cast<int>(i);
      // The lanes into and out of the ring lie side by side, so the collider can touch segments
      // far apart in index. Only a run of neighbouring indices is kept, as the gap and gate tests
      // rely on it.
      if (car->onroadIdxs.empty() || std::abs(k - car->onroadIdxs.back()) <= 1) car->onroadIdxs.push_back(k);
      car->emms = EmMStatus::ROAD;
      if (k == car->roadIdx) continue;
      car->roadIdx = k;
      if (!seg.curve) continue;
      Vec3 p = car->ModelWorldPos();
      S4Side cs = seg.Get4Side();
      bool turn = false;
      Vec2 centre;
      // Each corner takes effect once the model is within 1 unit of its near side, then snaps it
      // to exactly 1 before that side. On a lot 6 wide, c_rup starts at x = 3, so the arc begins
      // at x = 2 and with radius 2.5 ends at x = 4.5, the middle of the right road.
      if (seg.name == "c_lup" && h == 0 && cs.bottom <= p.z + 1) {
        p.z = cs.bottom - 1;
        centre = {p.x + 2.5f, p.z};
        turn = true;
      } else if (seg.name == "c_rup" && h == 90 && cs.left <= p.x + 1) {
        p.x = cs.left - 1;
        centre = {p.x, p.z - 2.5f};
        turn = true;
      } else if (seg.name == "c_run" && h == 180 && cs.top >= p.z - 1) {
        p.z = cs.top + 1;
        centre = {p.x - 2.5f, p.z};
        turn = true;
      } else if (seg.name == "c_lun" && h == 270 && cs.right >= p.x - 1) {
        p.x = cs.right + 1;
        centre = {p.x, p.z + 2.5f};
        turn = true;
      }
      if (turn) {
        car->SetModelWorldPos(p);
        _ccArcBefore(car, centre, 2.5f, 90, true);
      }
    }
  }
  _SetTrailing(car);
}

void Game::UpdateGatePole() {
  if (!roads || !roads->lGatePole) return;
  Tile* pole = roads->lGatePole.get();
  const int gate = pole->idx;
  bool open = false;
  for (Car* c : mCars) {
    // 99 stands for no segment before the gate. Segments at or past it are ignored, so the pole
    // closes once no car has one left within 9. With the gate at 55, a car on 46 to 48 has
    // distance 7 and opens it.
    int dist = 99;
    for (int i : c->onroadIdxs)
      if (i < gate) dist = std::min(dist, gate - i);
    if (dist <= 9) {
      open = true;
      if (!c->IsBeFace()) c->PlayFace(GameModel::RandomArray(kGateFaces));
    }
    // bGatePole limits the sound and the vibration to once per car.
    if (dist <= 1 && !c->bGatePole) {
      c->bGatePole = true;
      GameBus::PlaySound("out_gate_pole");
      UIBase::AddTime([] { GameBus::Vibrate(10); }, 0.03f, c->node(), "", true, true);
    }
  }
  pole->PlayAnim(open ? "open" : "close");
}

// Callers run this as the car switches to OUT, so it gains its second once. The time is added even
// when there is no UI to show it.
void Game::_AddMoveTime(Car* tile) {
  if (emlvt != EmLvType::BIGCAR || remainTime == 0 || tile->emtt == EmTType::CAR3) return;
  remainTime += 1;
  UIBase* ui = UIBase::Existing();
  if (!ui) return;
  // The bonus second rises from the middle of the car's leading side.
  S4Side s = tile->Get4Side();
  Vec3 p = tile->position();
  Node* top = tile->traTop.get();
  p.y = top ? top->position().y : p.y;
  // Rounded so that a heading such as 89.9999 still matches the exact tests below.
  float h = std::nearbyint(tile->angle);
  if (h == 0) p.z = s.top;
  else if (h == 90) p.x = s.right;
  else if (h == 180) p.z = s.bottom;
  else if (h == 270) p.x = s.left;
  ui->ShowHintIcon("time", ui->WorldToScreenPoint(p, ""), 1, nullptr, 1, nullptr, 0.3f);
}

// Called on each cruising step, but a filled trailings list makes later calls return at once.
void Game::_SetTrailing(Car* car) {
  const GameRecord& rec = playerRecord;
  if (!car->trailings.empty() || rec.skinexhaust == 0) return;
  auto tpl = FindPreWithKey("trailing" + std::to_string(rec.skinexhaust));
  Node* model = car->Model();
  if (!tpl || !model) return;
  Node* trail = ModelCache::Instantiate(*tpl, model);
  if (!trail) return;
  SkinLooks::Apply(trail, rec.skinexhaust);
  trail->SetActive(false);
  Node* tail = car->traTail.get();
  trail->localPosition = {0, tail ? tail->localPosition.y : 0, 0};
  car->trailings.push_back(trail);
  // The timer holds node references instead of raw pointers and checks each one, since the car or
  // its trail may be gone when it fires.
  NodeRef carRef(car->node());
  UIBase::AddTime([carRef] {
    if (Node* n = carRef.get())
      if (Car* c = n->GetComponent<Car>())
        for (const NodeRef& t : c->trailings)
          if (Node* tn = t.get()) tn->SetActive(true);
  }, 0.01f, car->node(), "", true, true);
}

}  // namespace unpark

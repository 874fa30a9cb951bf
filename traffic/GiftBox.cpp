// The gift box a gift car carries, and the booster it opens when the car leaves the lot. Every
// booster object, timer and tween lives under the board's "boosters" node, which each level build
// makes anew: a booster still running when the level is cleared or restarted stops with it and
// never touches the next level's pieces.
#include <algorithm>
#include <cmath>
#include <memory>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "engine/Effects.h"
#include "engine/World.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/model/MeshRenderer.h"
#include "engine/model/ModelCache.h"
#include "engine/tween/Tween.h"
#include "framework/UIBase.h"
#include "framework/Wallet.h"
#include "traffic/BoosterRules.h"
#include "traffic/GiftBox.h"

namespace unpark {

namespace {

using Kind = BoosterKind;
// HeadingTo divides by it to turn radians into the degrees that node angles use.
constexpr float kPi = 3.14159265f;

// Scans the board's record list for the entry whose reference resolves to this very piece. Gives
// -1 for a piece without an entry; both booster messages pass that value on unchanged.
int RecordOf(const Game& g, const Tile* t) {
  for (const auto& [rec, ref] : g.mRecordPieces)
    if (ref.get() == t) return rec;
  return -1;
}

// An Animator on the "model" child wins over one on the node itself. A null node gives null, which
// lets Play be called without checking first.
Animator* AnimOf(Node* n) {
  if (!n) return nullptr;
  if (Node* m = n->FindChild("model"))
    if (auto* a = m->GetComponent<Animator>()) return a;
  return n->GetComponent<Animator>();
}

void Play(Node* n, const char* clip) {
  if (Animator* a = AnimOf(n)) a->PlayAnim(clip);
}

// Standing still, or still rolling back from a bump. Cars that are driving, waiting or on the road
// do not count, so a booster does not lift or aim by them.
bool Idle(const Car* c) { return c->emms == EmMStatus::NULL_ || c->emms == EmMStatus::BALL; }

// Height is left out: boosters hover above what they fly to, and only the ground distance sets
// their travel time.
float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The arguments are x first, then z, so 0 degrees faces +z and 90 faces +x, the same sense as a
// car's moveAngle. From (0, 0) to (5, 0) this is atan2(5, 0), or 90.
float HeadingTo(Vec3 from, Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 180.0f / kPi;
}

// One opened box: what it decided and the objects showing it.
struct Opened {
  // Tweens and timers outlive the frame that started them, so game, nodes and pieces are held as
  // references that are resolved and null-checked at each use. The callbacks share this record
  // through OpenedPtr, which keeps it alive until the last of them is gone.
  CompRef<Game> game;
  NodeRef root;  // the level's "boosters" node
  NodeRef box;
  Kind kind = Kind::COIN;
  // Filled by Open for clouds and superman, and by OutRain once it picks a pedestrian. UFO and
  // creature leave it empty and track their car through carOid.
  std::vector<CompRef<Tile>> targets;
  // Where a cloud flies to; just x and z are used, since it keeps its own height.
  Vec3 aim{};
  BoosterRules::Edge edge = BoosterRules::Edge::TOP;
  std::shared_ptr<const Prefab> asset;
  // How many of the things started by Open are still outstanding; OutBox runs when it reaches 0.
  int waiting = 0;
  // The booster model in flight. Empty until OutBox makes it, and for good with coins and socks.
  NodeRef obj;
  int amount = 0;
  int32_t carOid = 0;
};
using OpenedPtr = std::shared_ptr<Opened>;

// Resolves the targets afresh, dropping pieces destroyed since they were claimed. The order is
// kept, so front() is the first surviving claim.
std::vector<Tile*> Live(const Opened& o) {
  std::vector<Tile*> out;
  for (const auto& t : o.targets)
    if (Tile* p = t.get()) out.push_back(p);
  return out;
}

// Tells listeners that this booster took the piece. RecordOf needs the piece itself, so this has
// to be called while it still exists.
void Removed(const Opened& o, const Tile* t) {
  if (Game* g = o.game.get()) GameBus::Send("booster_removed", static_cast<int>(o.kind), RecordOf(*g, t));
}

// A booster with nothing (left) to act on flies up and away, rather than hanging over the lot.
void FlyAway(const OpenedPtr& o) {
  Node* n = o->obj.get();
  if (!n) return;
  NodeRef ref(n);
  Vec3 p = n->position();
  Sequence s;
  // Climb and shrink run together over one second, and the callback then destroys a node that has
  // already shrunk to nothing.
  s.Append(Tween::Move(n, {p.x, p.y + 12, p.z + 6}, 1.0f).SetEase(Ease::InQuad))
      .Join(Tween::Scale(n, 0.0f, 1.0f))
      .AppendCallback([ref] {
        if (Node* x = ref.get()) x->Destroy();
      });
}

// Shows the look on a piece, shatters it and takes it off the board 2 s after the shatter.
void Shatter(const OpenedPtr& o, Tile* t, const std::string& look) {
  // The look has to be applied first: the block below searches for the "freeze" child under the
  // piece.
  t->UpBuffEff(look);
  if (look == "freeze")
    if (Node* ice = t->node()->FindChild("freeze")) {
      // The look tints what it covers; warm pieces would read brown rather than frozen, so the
      // copy it lies on is turned to ice first.
      std::vector<MeshRenderer*> meshes;
      ice->GetComponentsInChildren(meshes);
      // Mixed as 30% of the mesh's own colour and 70% of this one, with alpha kept. A red of 0.5
      // becomes 0.15 + 0.56 = 0.71.
      const Color frost{0.80f, 0.93f, 1.0f, 1};
      for (MeshRenderer* m : meshes)
        m->color = {m->color.r * 0.3f + frost.r * 0.7f, m->color.g * 0.3f + frost.g * 0.7f,
                    m->color.b * 0.3f + frost.b * 0.7f, m->color.a};
    }
  // The callback comes later, when the piece, the game or the level's booster root may be gone.
  // Without the root check, a shatter begun before a rebuild could take a piece off the new board.
  CompRef<Tile> ref(t);
  t->CrushEff(look, [o, ref] {
    Tile* p = ref.get();
    Game* g = o->game.get();
    if (!p || !g || !o->root) return;
    // Announced before RemoveTile, so the record is looked up while the piece is still there.
    Removed(*o, p);
    g->RemoveTile(p);
  });
}

// --- UFO and flying creature ---

Car* FindTakeOneCar(Game& g) {
  // A touch-locked car is left out because TakeOff sets that lock on the car it lifts; otherwise
  // two boosters could go for the same one.
  std::vector<Car*> free;
  for (Car* c : g.mCars)
    if (Idle(c) && !c->bTouchLock) free.push_back(c);
  if (free.empty()) return nullptr;
  // RandomInt leaves out its upper bound, so size() is never drawn and the index stays in range.
  // The empty list has already returned.
  return free[static_cast<size_t>(GameModel::RandomInt(0, static_cast<int>(free.size())))];
}

// Sends the booster off along a Bezier curve from where it hovers and destroys it at the end. S is
// the start, c1 and c2 the control points, e the end.
void UfoFiyLeave(const OpenedPtr& o) {
  Node* n = o->obj.get();
  if (!n) return;
  Vec3 S = n->position();
  Vec3 c1, c2, e;
  if (o->kind == Kind::FLY) {
    // Rounded and wrapped into 0 to 359, so -90 becomes 270 and a slightly inexact angle still
    // matches. The creature leaves a quarter turn clockwise from its heading: 90 goes along -z,
    // 180 along -x, and the last branch takes 270 along +z.
    int h = ((static_cast<int>(std::lround(n->localEulerAngles().y)) % 360) + 360) % 360;
    Vec3 d = h == 0 ? Vec3{10, 0, 0} : h == 90 ? Vec3{0, 0, -10} : h == 180 ? Vec3{-10, 0, 0} : Vec3{0, 0, 10};
    c1 = S + Vec3{d.x, 10, d.z};
    c2 = S + Vec3{d.x * 2, 20, d.z * 2};
    e = S + Vec3{d.x * 4, 40, d.z * 4};
  } else {
    // Draws 0 to 3: half the time the UFO leaves towards +x and +z, a quarter towards +x and -z, a
    // quarter towards -x and +z.
    int r = GameModel::RandomInt(0, 4);
    if (r <= 1) c1 = S + Vec3{5, 5, -5}, c2 = S + Vec3{10, 10, 10}, e = S + Vec3{30, 30, 30};
    else if (r == 2) c1 = S + Vec3{5, 5, -5}, c2 = S + Vec3{10, 10, -10}, e = S + Vec3{30, 30, -30};
    else c1 = S + Vec3{-10, 5, 10}, c2 = S + Vec3{0, 10, -10}, e = S + Vec3{-30, 30, 30};
  }
  NodeRef ref(n);
  Tween::Path(n, UIBase::Bezier3Path(S, c1, c2, e), 1.5f).SetEase(Ease::Linear).OnComplete([ref] {
    if (Node* x = ref.get()) x->Destroy();
  });
}

// Found no car to take: two hops, the second lower, 0.6 s in all, then the usual departure. It
// ends back at its starting height, from which the curve begins.
void UfoFiyLeaveGas(const OpenedPtr& o) {
  Node* n = o->obj.get();
  if (!n) return;
  float y = n->localPosition.y;
  Sequence s;
  s.Append(Tween::LocalMoveY(n, y + 1, 0.15f))
      .Append(Tween::LocalMoveY(n, y, 0.15f))
      .Append(Tween::LocalMoveY(n, y + 0.8f, 0.15f))
      .Append(Tween::LocalMoveY(n, y, 0.15f))
      .AppendCallback([o] { UfoFiyLeave(o); });
}

// Lifts the car for one second, takes it off the board partway through, then sends the booster
// away and checks whether the lot is empty.
void TakeOff(const OpenedPtr& o, Car* car) {
  Node* n = o->obj.get();
  Game* g = o->game.get();
  if (!n || !g) return;
  // Locked before the lift starts, so that FindTakeOneCar passes it over while it is still in
  // mCars.
  car->bTouchLock = true;
  Play(n, "hit");
  Node* cn = car->node();
  Vec3 top = n->position();
  Sequence s;
  if (o->kind == Kind::UFO) {
    // The UFO draws the car in: it shrinks to nothing, spins two full turns and rises to the UFO,
    // all at once. FastBeyond360 lets the turn run past 360 degrees instead of taking the shortest
    // way.
    Vec3 e = cn->localEulerAngles();
    s.Append(Tween::Scale(cn, 0.0f, 1.0f))
        .Join(Tween::Rotate(cn, {e.x, e.y + 720, e.z}, 1.0f, RotateMode::FastBeyond360))
        .Join(Tween::Move(cn, top, 1.0f));
  } else {
    // The car rises until its roof, not its origin, meets the creature. With the creature at
    // height 5 and the roof 1.2 above the origin, the car stops at 3.8. Without a roof node, 1 is
    // assumed.
    Node* t = car->traTop.get();
    float lift = t ? t->position().y - cn->position().y : 1.0f;
    s.Append(Tween::Move(cn, {cn->position().x, top.y - lift, cn->position().z}, 1.0f));
  }
  CompRef<Car> ref(car);
  // Safe to call twice: a car no longer in mCars gives false and sends no second message. The
  // timer calls it 0.3 s into the lift, and the end of the lift calls it again in case the timer
  // did not get to it.
  auto takeFromList = [o, ref] {
    Game* gg = o->game.get();
    Car* c = ref.get();
    if (!gg || !c) return false;
    auto it = std::find(gg->mCars.begin(), gg->mCars.end(), c);
    if (it == gg->mCars.end()) return false;
    gg->mCars.erase(it);
    // Off the board for good: nothing that reads the pieces takes it for a parked car any more.
    c->emms = EmMStatus::END;
    Removed(*o, c);
    return true;
  };
  UIBase::AddTime([takeFromList] { takeFromList(); }, 0.3f, cn, "", true, true);
  s.AppendCallback([o, ref, takeFromList] {
    Game* gg = o->game.get();
    Node* un = o->obj.get();
    if (!gg || !un) return;
    // The departure starts before the creature's car is hung on it below, so car and creature fly
    // off together.
    UfoFiyLeave(o);
    takeFromList();
    if (Car* c = ref.get()) {
      if (o->kind == Kind::UFO) {
        // Detached before it is destroyed, so a search through the tiles' children no longer comes
        // across it.
        c->node()->SetParent(nullptr, true);
        c->node()->Destroy();
      } else {
        // Hung on the bone so the car follows the creature's animation; if the model lacks that
        // bone, the creature's own node carries it.
        Node* bone = un->Find("model/Root/Bo_1");
        c->node()->SetParent(bone ? bone : un, true);
      }
    }
    // _SweepCars declares the win after destroying cars it finds in mCars with END. A car erased
    // from the list here is not seen that way, so the empty lot is checked here too.
    if (gg->mCars.empty()) {
      Log::Info("null car 0000000");
      gg->ToResult(true, 1.5f, -1);
    }
  });
}

void OutUfoFiy(const OpenedPtr& o) {
  Game* g = o->game.get();
  Node* n = o->obj.get();
  if (!g || !n) return;
  Car* target = FindTakeOneCar(*g);
  if (!target) return UfoFiyLeaveGas(o);
  // Remembered by oid, not pointer, and looked up on each tick, because the car may drive off or
  // vanish during the approach.
  o->carOid = target->oid;
  NodeRef nref(n);
  UIBase::AddTime(
      [o, nref] {
        Game* gg = o->game.get();
        Node* un = nref.get();
        if (!gg || !un) return;
        Car* c = gg->FindCarWithOid(o->carOid);
        // The player can still move the chosen car, or another booster may lock it. Then a new one
        // is drawn and the chase carries on from the present position.
        if (!c || !Idle(c) || c->bTouchLock) {
          c = FindTakeOneCar(*gg);
          if (!c) {
            // The ticking timer has to go first; left running, it would start another departure on
            // the next tick.
            UIBase::DelTime(un, "takeOneCar_time");
            UfoFiyLeaveGas(o);
            return;
          }
          o->carOid = c->oid;
        }
        Vec3 p = un->position(), q = c->node()->position();
        Vec3 to{q.x, p.y, q.z};
        float d = Distance2D(p, to);
        // Moves 0.3 per tick: at distance 1.5 the vector is scaled by 0.2. Once 0.3 or less
        // remains it snaps into place instead, which avoids overshooting and a division by a
        // distance near zero.
        if (d > 0.3f) {
          un->SetPosition(p + (to - p) * (0.3f / d));
          return;
        }
        un->SetPosition(to);
        UIBase::DelTime(un, "takeOneCar_time");
        TakeOff(o, c);
      },
      0, n, "takeOneCar_time");
}

// --- clouds ---

void OutCloud(const OpenedPtr& o) {
  Node* n = o->obj.get();
  if (!n) return;
  // Pieces may have gone since Open claimed them, as the load, the wait and the pop-up lie in
  // between.
  if (Live(*o).empty()) return FlyAway(o);
  Vec3 p = n->position();
  Vec3 to{o->aim.x, p.y, o->aim.z};
  bool lightning = o->kind == Kind::LIGHTNING;
  Sequence s;
  s.Append(Tween::Move(n, to, BoosterRules::TravelTime(Distance2D(p, to))));
  s.AppendCallback([o] {
    Node* c = o->obj.get();
    if (!c) return;
    Node* hit = c->FindDeep("hit");
    if (hit) hit->SetActive(true);
    // Lightning strikes three more times, at 0.1, 0.2 and 0.3 s, each a copy of the effect turned
    // to a random angle. These timers belong to the cloud and end with it.
    if (o->kind == Kind::LIGHTNING && hit)
      for (int i = 1; i <= 3; ++i) {
        NodeRef href(hit);
        UIBase::AddTime(
            [href] {
              Node* h = href.get();
              if (!h || !h->parent()) return;
              Node* copy = h->Instantiate(h->parent());
              copy->SetLocalEulerAngles({0, float(GameModel::RandomInt(45, 315)), 0});
            },
            0.1f * float(i), c, "", true, true);
      }
    // Owned by the boosters root and not the cloud, so the pieces still shatter if the cloud goes
    // early, yet nothing happens once the level is rebuilt.
    UIBase::AddTime(
        [o] {
          std::string look = o->kind == Kind::LIGHTNING ? "thunder" : "freeze";
          for (Tile* t : Live(*o)) Shatter(o, t, look);
        },
        0.3f, o->root.get(), "", true, true);
  });
  // Lightning stays 0.3 s longer, the time its last extra strike needs to appear.
  if (lightning) s.AppendInterval(0.3f);
  s.AppendInterval(1.0f);
  s.Append(Tween::Scale(n, 0.0f, 0.3f));
  s.AppendInterval(1.0f);
  s.AppendCallback([o] {
    if (Node* c = o->obj.get()) c->Destroy();
  });
}

// --- rain ---

void OutRain(const OpenedPtr& o) {
  Game* g = o->game.get();
  Node* n = o->obj.get();
  if (!g || !n) return;
  // Draw saw a pedestrian when the box opened, but the last one may have left by now, and an index
  // into an empty list must not be drawn.
  if (g->mRoles.empty()) return FlyAway(o);
  Tile* role = g->mRoles[static_cast<size_t>(GameModel::RandomInt(0, static_cast<int>(g->mRoles.size())))];
  o->targets = {CompRef<Tile>(role)};
  role->PlayFace("face_14");
  // Taken off the list at once, before the cloud arrives, so a second rain cannot pick the same
  // pedestrian. The removal is announced now for the same reason, though the figure stays visible
  // until it has walked off.
  g->mRoles.erase(std::find(g->mRoles.begin(), g->mRoles.end(), role));
  Removed(*o, role);
  Node* rn = role->node();
  float y = rn->localPosition.y;
  Sequence hop;
  hop.Append(Tween::LocalMoveY(rn, y + 1, 0.15f))
      .Append(Tween::LocalMoveY(rn, y, 0.15f))
      .Append(Tween::LocalMoveY(rn, y + 0.8f, 0.15f))
      .Append(Tween::LocalMoveY(rn, y, 0.15f));
  Vec3 p = n->position(), q = rn->position();
  Vec3 to{q.x, p.y, q.z};
  CompRef<Tile> rref(role);
  int W = g->lvwidth;
  Sequence s;
  s.Append(Tween::Move(n, to, BoosterRules::TravelTime(Distance2D(p, to))));
  s.AppendCallback([o, rref, W] {
    Tile* r = rref.get();
    Node* rain = o->obj.get();
    // Covers the pedestrian disappearing during the flight. If it is the cloud that is gone,
    // FlyAway finds no node and does nothing.
    if (!r || !rain) return FlyAway(o);
    r->RemoveFace();
    if (Node* hit = rain->FindDeep("hit")) hit->SetActive(true);
    NodeRef rainRef(rain);
    Node* rnode = r->node();
    // Keeps the cloud over the walking pedestrian on each tick, at the cloud's own height. The
    // timer is owned by the pedestrian's node, so it ends when that is destroyed.
    UIBase::AddTime(
        [rainRef, rref] {
          Node* rn2 = rainRef.get();
          Tile* r2 = rref.get();
          if (!rn2 || !r2) return;
          Vec3 a = rn2->position(), b = r2->node()->position();
          rn2->SetPosition({b.x, a.y, b.z});
        },
        0, rnode, "rainToRoleTime");
    int col = -1;
    // Column of the route cell the pedestrian is at, as cells are numbered row by row. With W = 8,
    // cell 19 is column 3, in the left half, so it leaves to the left at heading 270; cell 21 is
    // column 5 and leaves right. Without a route, col stays -1 and it also leaves right.
    if (r->rs && !r->rs->empty()) col = (*r->rs)[static_cast<size_t>(r->rsIdx) % r->rs->size()] % std::max(W, 1);
    bool left = col >= 0 && col < W / 2;
    r->SetAngle(left ? 270.0f : 90.0f);
    r->PlayAnim("move", 6);
    // Takes 3.8 s whatever the distance, then removes the pedestrian and the cloud together.
    Tween::LocalMoveX(rnode, left ? -25.0f : 25.0f, 3.8f).SetEase(Ease::Linear).OnComplete([rainRef, rref] {
      if (Node* x = rainRef.get()) x->Destroy();
      if (Tile* r3 = rref.get()) r3->node()->Destroy();
    });
  });
}

// --- superman ---

void OutSuperman(const OpenedPtr& o) {
  Game* g = o->game.get();
  Node* n = o->obj.get();
  if (!g || !n) return;
  std::vector<Tile*> group = Live(*o);
  // The empty check on mNulltiles guards front() and back() below, which need at least one cell.
  if (group.empty() || g->mNulltiles.empty()) return FlyAway(o);
  // The first cell is the top left corner and the last the bottom right, as in Open, giving the
  // left, right and bottom borders.
  const float X0 = g->mNulltiles.front()->position().x;
  const Vec3 br = g->mNulltiles.back()->position();
  const float X1 = br.x, Z1 = br.z;
  Vec3 P = group.front()->position();
  // F is where he stands, L where the laser starts, E where he flies off to.
  Vec3 F, L, E;
  float heading = 0;
  switch (o->edge) {
    case BoosterRules::Edge::TOP:
      // The top row is lasered from the right, facing -x. With X1 = 4 he stands at x = 6, fires
      // from 5.5 and leaves over the lot to -26. The bottom row mirrors this from the left.
      F = {X1 + 2, P.y, P.z}, L = {X1 + 1.5f, P.y + 0.65f, P.z}, heading = 270, E = {X1 - 30, P.y + 10, P.z};
      break;
    case BoosterRules::Edge::BOTTOM:
      F = {X0 - 2, P.y, P.z}, L = {X0 - 1.5f, P.y + 0.65f, P.z}, heading = 90, E = {X0 + 30, P.y + 10, P.z};
      break;
    default:  // either column is lasered from below
      F = {P.x, P.y, Z1 - 2}, L = {P.x, P.y + 0.65f, Z1 - 1.5f}, heading = 0, E = {P.x, P.y + 10, Z1 + 30};
      break;
  }
  Vec3 p = n->position();
  Sequence s;
  s.Append(Tween::Rotate(n, {0, HeadingTo(p, F), 0}, 0.2f))
      .Append(Tween::LocalMoveY(n, n->localPosition.y + 2, 0.1f))
      .Append(Tween::Move(n, F, BoosterRules::TravelTime(Distance2D(p, F))))
      .Append(Tween::Rotate(n, {0, heading, 0}, 0.2f))
      .AppendCallback([o, L, heading] {
        Node* sm = o->obj.get();
        Node* root = o->root.get();
        if (!sm || !root) return;
        Play(sm, "hit");
        // The laser and the smoke on the targets are decoration. The shatter timer sits outside
        // this block, so the pieces go even when the effect cannot be spawned.
        if (Node* laser = Effects::Spawn("eff/jiguang/jiguang", L, root, 3.5f)) {
          laser->SetLocalEulerAngles({0, heading, 0});
          for (Tile* t : Live(*o))
            Effects::Spawn("eff/jiguang/yanwu", t->node()->position() + Vec3{0, 0.3f, 0}, root, 2.0f);
        }
        UIBase::AddTime(
            [o] {
              for (Tile* t : Live(*o)) Shatter(o, t, "thunder");
            },
            0.3f, root, "", true, true);
      })
      .AppendInterval(2.0f)
      .Append(Tween::LocalMoveY(n, 5, 0.2f))
      .Append(Tween::Move(n, E, 1.0f))
      .AppendCallback([o] {
        if (Node* sm = o->obj.get()) sm->Destroy();
      });
}

// --- coins and socks: already credited; the flight only shows them ---

void FlyReward(const OpenedPtr& o, Vec3 bonePos) {
  Game* g = o->game.get();
  UIBase* ui = UIBase::Ins();
  if (!g || !ui) return;
  Node* hud = g->gameui.get();
  bool coin = o->kind == Kind::COIN;
  Node* btn = hud ? hud->Find(coin ? "left/btn1" : "right/btn4") : nullptr;
  if (!btn) return;
  // The world position is projected to the screen and raised by 50, while the button is projected
  // through the UI camera, so both ends of the flight are screen points.
  Vec3 from = ui->WorldToScreenPoint(bonePos) + Vec3{0, 50, 0};
  Vec3 to = ui->WorldToScreenPoint(UIBase::UIWorldPosition(btn), "UICamera");
  NodeRef bref(btn);
  auto pop = [bref] {
    if (Node* b = bref.get()) {
      Sequence s;
      s.Append(Tween::Scale(b, 1.1f, 0.1f)).Append(Tween::Scale(b, 1.0f, 0.1f));
    }
  };
  // Copied out so the hint callbacks carry a plain number and do not hold the whole opened box.
  int amount = o->amount;
  if (coin) {
    ui->ManyCoinFly(3, 0, "flycoin", from, to, 1, pop, [to, amount] {
      if (UIBase* u = UIBase::Ins()) u->ShowHintIcon("coin", to, amount, nullptr, 1, nullptr, 0.3f);
    });
  } else {
    ui->ManySockFly(3, 0, "flysock", from, to, 1, pop, [to, amount] {
      if (UIBase* u = UIBase::Ins()) u->ShowHintIcon("sock", to + Vec3{-50, 0, 0}, amount, nullptr, 1, nullptr, 0.3f);
      GameBus::Send("update_christmasBtn");
    });
  }
}

// Reached once the wait is over and any asset load has answered. Removes the box, then either
// shows the reward or pops the booster out of it and hands over to the kind's own routine.
void OutBox(const OpenedPtr& o) {
  Node* root = o->root.get();
  Node* box = o->box.get();
  if (!root) return;
  Node* bone = box ? box->FindDeep("Bone") : nullptr;
  // Starts at the box's bone, else at the box, else at the origin, so a later step always has a
  // position.
  Vec3 at = bone ? bone->position() : box ? box->position() : Vec3{};
  if (box) {
    NodeRef bref(box);
    UIBase::AddTime([bref] {
      if (Node* b = bref.get()) b->Destroy();
    }, 0.5f, root, "", true, true);
  }
  if (o->kind == Kind::COIN || o->kind == Kind::SOCK) return FlyReward(o, at);
  // A failed load leaves the asset null, which ends in the logged error below.
  Node* n = o->asset && o->asset->model ? ModelCache::Instantiate(*o->asset->model, root) : nullptr;
  if (!n) {
    Log::Error("giftbox: missing " + BoosterRules::AssetOf(o->kind));
    return;
  }
  o->obj = n;
  n->SetPosition(at);
  static constexpr float kHeadings[] = {90, 180, 270};
  // One of three quarter turns. For the creature this also settles the way it leaves, since
  // UfoFiyLeave reads the heading.
  n->SetLocalEulerAngles({0, kHeadings[GameModel::RandomInt(0, 3)], 0});
  // Saved before the scale is zeroed, so the pop ends at the model's own size and not at 1. It
  // overshoots to 1.1 times that, settles, and acts 0.9 s after appearing.
  Vec3 own = n->localScale;
  n->localScale = {0, 0, 0};
  Sequence s;
  s.Append(Tween::Scale(n, own * 1.1f, 0.2f)).Append(Tween::Scale(n, own, 0.2f)).AppendInterval(0.5f)
      .AppendCallback([o] {
        switch (o->kind) {
          case Kind::UFO: case Kind::FLY: OutUfoFiy(o); break;
          case Kind::LIGHTNING: case Kind::SNOW: OutCloud(o); break;
          case Kind::RAIN: OutRain(o); break;
          case Kind::SUPERMAN: OutSuperman(o); break;
          default: break;
        }
      });
}

// Cells are numbered row by row. With W = 6 and H = 8, cell 17 is row 2, column 5 and so on the
// edge, while cell 16 in column 4 is not. W must not be 0.
bool OnEdge(const Tile* t, int W, int H) {
  int r = t->idx / W, c = t->idx % W;
  return r == 0 || r == H - 1 || c == 0 || c == W - 1;
}

}  // namespace

namespace {
// Held per World, so forcing a kind in one World leaves the others alone; -1 forces nothing.
struct ForcedKind {
  int kind = -1;
};
}  // namespace

// Returns a reference, so callers both read and set the current World's value through it.
int& GiftBox::s_forceKind() { return World::Current().Get<ForcedKind>().kind; }

// Finds the level's root or makes it on first use. Whatever must stop with the level has to hang
// under this node or be owned by it.
Node* GiftBox::BoosterRoot(Game& g) {
  Node* board = g.node();
  Node* r = board->FindChild("boosters");
  return r ? r : Node::Create("boosters", board);
}

// Can be called again on the same car: one that already has a box is left as it is. Other kinds of
// car are ignored.
void GiftBox::Attach(Car* car) {
  if (!car || car->emtt != EmTType::CAR4) return;
  Node* under = car->tarCar.get();
  if (!under) under = car->Model();
  if (!under || under->FindDeep("giftbox")) return;
  Node* box = ModelCache::Instantiate("model/giftbox/giftbox", under);
  if (!box) return;
  // Both this method and Open find the box by this name, so the two must stay the same.
  box->name = "giftbox";
  // On the middle of the roof, whichever way the car faces.
  Node* top = car->traTop.get();
  Vec3 mid = under->position();
  box->SetPosition({mid.x, top ? top->position().y : mid.y + 1.2f, mid.z});
}

// Decides everything at once: the kind, the claimed pieces and any payout. The show follows
// through OutBox after at least a second, so the board may change in between and the later steps
// check again.
void GiftBox::Open(Game& g, Car* car) {
  if (!car || car->emtt != EmTType::CAR4) return;
  auto o = std::make_shared<Opened>();
  o->game = CompRef<Game>(&g);
  Node* root = BoosterRoot(g);
  o->root = root;

  Node* box = car->node()->FindDeep("giftbox");
  if (!box) {
    // A new car skin dressed the car again without its box: it still has one to open.
    Attach(car);
    box = car->node()->FindDeep("giftbox");
  }
  if (box) {
    // Moved off the car, which drives on and is destroyed, so the box can finish opening where it
    // is.
    box->SetParent(root, true);
    Play(box, "hit");
  } else {
    // An empty node in place of a box that could not be made, so OutBox still has a position to
    // start from.
    box = Node::Create("giftbox", root);
    box->SetPosition(car->node()->position() + Vec3{0, 1.2f, 0});
  }
  o->box = box;

  // The targets, in the board's child order; pieces another booster claimed are left out.
  std::vector<Tile*> supermanTargets, cloudTargets;
  if (Node* tiles = g.Tiles())
    for (int i = 0; i < tiles->childCount(); ++i) {
      Tile* t = tiles->child(i)->GetComponent<Tile>();
      if (!t || t->node()->destroyed()) continue;
      if (t->shallRemove) {
        Log::Info("shallRemove " + std::string(t->shallRemove ? "True" : "False"));
        continue;
      }
      // Pillars and BARRIER5 pieces are for superman, and only on the outer rows and columns.
      // Inner ones join neither list, so clouds do not take them.
      if (t->emtt == EmTType::PILLAR || t->emtt == EmTType::BARRIER5) {
        if (OnEdge(t, g.lvwidth, g.lvheight)) supermanTargets.push_back(t);
      } else if (t->IsBarrier() || t->emtt == EmTType::COVER) {
        cloudTargets.push_back(t);
      }
    }

  auto rnd = [](int n) { return GameModel::RandomInt(0, n); };
  const bool clouds = !cloudTargets.empty(), supermen = !supermanTargets.empty(), roles = !g.mRoles.empty();
  o->kind = car->bChristmasCar ? Kind::SOCK
                               : BoosterRules::Draw(clouds, supermen, roles, [] { return GameModel::RandomInt(0, 100); });
  // The forced kind replaces the draw only if it has something to act on; otherwise the drawn kind
  // stands. Socks cannot be forced, and a Christmas car keeps its socks.
  if (int f = s_forceKind(); !car->bChristmasCar && f >= 0 && f <= 6) {
    auto k = static_cast<Kind>(f);
    bool can = !((k == Kind::LIGHTNING || k == Kind::SNOW) && !clouds) && !(k == Kind::SUPERMAN && !supermen) &&
               !(k == Kind::RAIN && !roles);
    if (can) o->kind = k;
  }
  // Keeps the order of the list, because the indices the rules return are used on that same list
  // by claim.
  auto pieces = [](const std::vector<Tile*>& ts) {
    std::vector<BoosterRules::Piece> out;
    for (Tile* t : ts) out.push_back({t->position(), t->idx});
    return out;
  };
  auto claim = [&](const std::vector<Tile*>& from, const std::vector<int>& chosen) {
    for (int i : chosen) {
      Tile* t = from[static_cast<size_t>(i)];
      // Marked now, though the piece falls seconds later: a second box opened meanwhile skips it
      // while gathering its targets.
      t->shallRemove = true;
      o->targets.emplace_back(t);
    }
  };
  if (o->kind == Kind::LIGHTNING || o->kind == Kind::SNOW) {
    std::vector<BoosterRules::Aimer> cars;
    for (Car* c : g.mCars)
      if (Idle(c)) cars.push_back({c->position(), c->angle});
    // Centres of the first and last cell, which tell ChooseCloud where the outer rows and columns
    // lie.
    Vec3 tl = g.mNulltiles.empty() ? Vec3{} : g.mNulltiles.front()->position();
    Vec3 br = g.mNulltiles.empty() ? Vec3{} : g.mNulltiles.back()->position();
    if (auto choice = BoosterRules::ChooseCloud(cars, pieces(cloudTargets), tl.z, br.z, tl.x, br.x, rnd)) {
      claim(cloudTargets, choice->targets);
      o->aim = choice->aim;
    }
  } else if (o->kind == Kind::SUPERMAN) {
    if (auto choice = BoosterRules::ChooseSuperman(pieces(supermanTargets), g.lvwidth, g.lvheight, rnd)) {
      claim(supermanTargets, choice->targets);
      o->edge = choice->edge;
    }
  } else if (o->kind == Kind::COIN) {
    // Credited (and saved) now: a level that ends before the coins land still pays them.
    o->amount = GameModel::RandomInt(10, 51);
    Wallet::Credit(Currency::Coin, o->amount);
  } else if (o->kind == Kind::SOCK) {
    GameRecord rec = GameRecord::Read();
    // Draws 5 or 6 and cuts it to what the caps leave. If the day's total is 2 short of its cap
    // and the overall one has room, a draw of 6 pays 2.
    o->amount = BoosterRules::CapSocks(GameModel::RandomInt(5, 7), rec.dailySock, rec.sockSum,
                                       GameModel::christams_dailySock, GameModel::christams_sockSum);
    Wallet::Credit(Currency::Sock, o->amount);
  }
  // In the order of the targets. Empty for UFO, creature and rain, which choose later and report
  // through "booster_removed".
  std::vector<int> records;
  for (const auto& t : o->targets) records.push_back(RecordOf(g, t.get()));
  GameBus::Send("booster", static_cast<int>(o->kind), records, o->amount);

  // The asset load and a one-second wait, both owned by the level's boosters.
  auto arrive = [o] {
    if (--o->waiting == 0) OutBox(o);
  };
  // Counts the timer before the load is requested. A load that answers at once then brings 2 down
  // to 1, not to 0, and the box still waits its second. Coins and socks have no asset and wait for
  // the timer alone.
  o->waiting = 1;
  std::string asset = BoosterRules::AssetOf(o->kind);
  if (!asset.empty()) {
    ++o->waiting;
    UIBase::Ins()->template LoadAsync<Prefab>(
        asset,
        [o, arrive](std::shared_ptr<const Prefab> p) {
          // Stored before arrive, which may run OutBox on the spot and read it.
          o->asset = std::move(p);
          arrive();
        },
        Owner(root));
  }
  UIBase::AddTime(arrive, 1.0f, root, "", true, true);
}

}  // namespace unpark

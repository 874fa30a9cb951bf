/*
 * Builds a piece's look, answers the collision tests and plays its posts, bubble and clips. Init
 * stores the type and heading before SkinUp, which picks models by type and leaves the traTop
 * anchor that UpdateFace later reads. Sides and rectangles are worked out on each call from the
 * position, heading and type, so a move needs no refresh. The bubble and spray timers hold node
 * references and look the Tile up again when they fire, because the piece may be gone by then.
 */
#include "board/Tile.h"

#include "board/SkinLooks.h"

#include <cmath>

#include "board/Car.h"
#include "board/Game.h"
#include "board/GameModel.h"
#include "board/PieceLayers.h"
#include "engine/Camera.h"
#include "engine/Effects.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/model/ModelCache.h"
#include "engine/model/MeshRenderer.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIBase.h"
#include "framework/ui/UiModels.h"

namespace unpark {

namespace {
struct TileIds {
  int32_t last = 0;
};
}  // namespace

// The count starts at 0 and Init raises it before use, so the first piece gets 1 and an oid of 0
// means Init has not run.
int32_t& Tile::s_tileid() { return World::Current().Get<TileIds>().last; }

namespace {
// A bubble's picture in canvas units before its scale (a third or less, smaller on bigger lots).
constexpr float kFaceCanvasSize = 450;
// A post is up when its bone stands above a fifth of its travel.
constexpr float kBoneDown = -0.05279155f;
constexpr float kBoneTravel = 0.0430415f;
constexpr float kBoneUp = 0.02f;

// The comparison is exact, so the heading must be 90 or 270 itself. Init's fmod brings a value
// such as 450 down to 90.
bool Quarter(float a) { return a == 90 || a == 270; }
}  // namespace

// The bubble hangs under the bubble layer, not under the piece, so it would stay on screen if it
// were not removed here.
void Tile::OnDestroy() { RemoveFace(); }

void Tile::Init(EmTType _emtt, int32_t _idx, float _angle, int32_t _tcolor, const std::vector<int32_t>& _rs,
                const GameRecord& rec) {
  oid = ++s_tileid();
  emtt = _emtt;
  idx = _idx;
  tcolor = _tcolor;
  traModel = node();
  SetAngle(std::fmod(_angle, 360.0f));
  // The route starts with the piece's own cell: idx 12 with {13, 14} becomes {12, 13, 14}. Without
  // a route rs is left unset.
  if (!_rs.empty()) {
    std::vector<int32_t> route{_idx};
    route.insert(route.end(), _rs.begin(), _rs.end());
    rs = std::move(route);
  }
  if (IsRole()) traTop = node()->FindChild("top");
  SkinUp(rec);
  // Comes last, when the type, heading and skin anchors are in place.
  if (auto* car = dynamic_cast<Car*>(this)) car->InitCar();
}

void Tile::SkinUp(const GameRecord& rec) {
  if (IsCar()) {
    Node* model = node()->FindChild("car");
    if (!model) model = Node::Create("car", node());
    // The outer "car" node stays and only the skin inside it is replaced.
    if (Node* old = model->FindChild("car")) old->Destroy();
    std::string key;
    int digit = 0;
    // These two types have one fixed model each, whatever skin is equipped.
    if (emtt == EmTType::CAR4) {
      key = "car2_3_ex0";
    } else if (emtt == EmTType::CAR3) {
      key = "car3_5_ex0";
    } else {
      // Only these skins use a colour digit; others keep 0. A tcolor of 1 to 3 gives 0 to 2, and
      // any other value draws one at random.
      if (rec.skincar == 1001 || rec.skincar == 1014 || rec.skincar == 1015 || SkinLooks::Recoloured(rec.skincar))
        digit = (tcolor >= 1 && tcolor <= 3) ? tcolor - 1 : GameModel::RandomInt(0, 3);
      // CAR1 with tcolor 2 and skin 1014 gives "car2_3_" + "1" + "1014", so "car2_3_11014".
      const char* base = emtt == EmTType::CAR0 ? "car2_2_" : emtt == EmTType::CAR1 ? "car2_3_" : "car2_4_";
      key = base + std::to_string(digit) + std::to_string(rec.skincar);
    }
    Node* skin = nullptr;
    if (auto tpl = Game::FindPreWithKey(key)) skin = ModelCache::Instantiate(*tpl, model);
    // The same digit goes to Apply as the variant, so the colours agree with the model chosen by
    // the key.
    if (emtt != EmTType::CAR3 && emtt != EmTType::CAR4) SkinLooks::Apply(skin, rec.skincar, digit);
    if (!skin) {
      // A skin that did not load still leaves the anchors the motion reads.
      skin = Node::Create("car", model);
      Node::Create("car", skin);
      Node::Create("top", skin)->localPosition = {0, 1.2f, 0};
      Node::Create("tail", skin)->localPosition = {0, 0.3f, 0};
    }
    // AnimRoot and the next SkinUp find the skin by this name, whatever the template was called.
    skin->name = "car";
    traTop = skin->FindChild("top");
    if (auto* car = dynamic_cast<Car*>(this)) car->traTail = skin->FindChild("tail");
  } else if (IsRole()) {
    if (Node* old = node()->FindChild("model")) {
      old->Destroy();
      // With its name emptied, the old skin cannot be taken for the new one in a later search for
      // "model".
      old->name = "";
    }
    Node* skin = nullptr;
    if (auto tpl = Game::FindPreWithKey("role" + std::to_string(rec.skinrole))) skin = ModelCache::Instantiate(*tpl, node());
    SkinLooks::Apply(skin, rec.skinrole);
    if (!skin) {
      skin = Node::Create("model", node());
      Node::Create("top", skin)->localPosition = {0, 1.0f, 0};
    }
    skin->name = "model";
    traTop = skin->FindChild("top");
  }
}

Vec3 Tile::position() const { return node()->localPosition; }
void Tile::SetPosition(Vec3 p) { node()->localPosition = p; }

// Change the heading through here: writing angle alone would leave the drawn piece and its
// collision box turned differently.
void Tile::SetAngle(float deg) {
  angle = deg;
  node()->SetLocalEulerAngles({0, deg, 0});
}

Vec2 Tile::GetGridSize() const {
  const TypeInfo& t = GetTypeInfo(emtt);
  // A quarter turn swaps the sides, so a piece 2 wide and 3 deep covers 3 by 2 at 90 degrees.
  return Quarter(angle) ? Vec2(float(t.h), float(t.w)) : Vec2(float(t.w), float(t.h));
}

S4Side Tile::Get4Side() const {
  Vec3 p = position();
  Vec2 g = GetGridSize();
  // The order is the +z, +x, -z and -x edges: a 2 by 3 piece at the origin gives 1.5, 1, -1.5, -1.
  return {p.z + g.y / 2, p.x + g.x / 2, p.z - g.y / 2, p.x - g.x / 2};
}

RectF Tile::GetRectCollider() {
  const TypeInfo& t = GetTypeInfo(emtt);
  // A type without a collider width keeps the size already in _rCollider, and only its place is
  // updated.
  if (t.cw > 0) {
    _rCollider.width = Quarter(angle) ? t.ch : t.cw;
    _rCollider.height = Quarter(angle) ? t.cw : t.ch;
  }
  Vec3 p = position();
  _rCollider.x = p.x - _rCollider.width / 2;
  // The rectangle lies on the ground plane, so its y is the world's z, measured from the lower
  // edge.
  _rCollider.y = p.z - _rCollider.height / 2;
  return _rCollider;
}

// The second component of the direction goes to z and the height stays as it was. A negative va
// moves the piece backwards.
void Tile::MoveDirDiff(float va) {
  Vec2 d = HeadingDir(angle);
  Vec3 p = position();
  SetPosition({p.x + d.x * va, p.y, p.z + d.y * va});
}

// --- posts ---

bool Tile::IsBePillar(int i) const {
  Node* m0 = _pillarmode0.get();
  Node* m1 = _pillarmode1.get();
  // Both posts must exist even when only one is asked about; otherwise neither counts as up.
  if (!m0 || !m1) return false;
  Node* bone = (i == 0 ? m0 : m1)->FindChild("Bone");
  if (!bone) return false;
  float h = bone->localPosition.z;
  // The bone's z becomes a share of the travel: kBoneDown gives 0, and the post counts as up above
  // about -0.0442.
  return (h - kBoneDown) / kBoneTravel > 0.2f;
}

// One cell centred on the post: a post at (3, 5) covers 2.5 to 3.5 in x and 4.5 to 5.5 in z.
static RectF PostSquare(Node* post) {
  Vec3 p = post->position();
  return {p.x - 0.5f, p.z - 0.5f, 1, 1};
}

bool Tile::IsPillarsCollider(const RectF& rect) const {
  for (int i = 0; i < 2; ++i) {
    // A lowered post blocks nothing.
    if (!IsBePillar(i)) continue;
    Node* post = (i == 0 ? _pillarmode0 : _pillarmode1).get();
    if (PostSquare(post).Overlaps(rect)) return true;
  }
  return false;
}

S4Side Tile::GetPillars4Side() const {
  // The first post wins when it is up. Otherwise the second is taken without asking whether it is
  // up, so this is meant to follow a hit from IsPillarsCollider.
  Node* post = (IsBePillar(0) ? _pillarmode0 : _pillarmode1).get();
  if (!post) return Get4Side();
  Vec3 p = post->position();
  return {p.z + 0.5f, p.x + 0.5f, p.z - 0.5f, p.x - 0.5f};
}

void Tile::PillarAnim() {
  // Each call plays one step and moves the count on. The starting -1 holds red still at speed 0,
  // and the calls after it play red, green, yellow and then red again.
  const char* clip = "red";
  float speed = 1;
  if (_pillaranimcount == -1) speed = 0;
  else if (_pillaranimcount == 1) clip = "green";
  else if (_pillaranimcount == 2) clip = "yellow";
  _pillaranimcount = (_pillaranimcount + 1) % 3;
  Animator* anim = node()->GetComponent<Animator>();
  if (anim && anim->HasClip(clip)) {
    anim->SetSpeed(speed);
    anim->PlayAnim(clip, speed);
    // The clips set the posts at their first key, so a car launched this frame meets them as shown.
    anim->ApplyPose();
    return;
  }
  // Without authored clips the posts jump to where the clip would leave them.
  float z = std::string(clip) == "green" ? kBoneDown : kBoneUp;
  // Moving the bones directly keeps IsBePillar working without clips: green lowers both posts, red
  // and yellow raise them.
  for (Node* post : {_pillarmode0.get(), _pillarmode1.get()})
    if (post)
      if (Node* bone = post->FindChild("Bone")) bone->localPosition.z = z;
}

// --- faces and animations ---

void Tile::PlayFace(const std::string& name) {
  // A piece has one bubble at a time, so a new one ends the old.
  RemoveFace();
  Node* layer = PieceLayers::Faces();
  Node* face = nullptr;
  if (auto tpl = Game::FindPreWithKey(name)) face = ModelCache::Instantiate(*tpl, layer);
  if (!face) face = Node::Create(name, layer);
  // The bubble's tail sits on the piece, so the bubble grows out of it.
  uimodels::DressFace(face, name, kFaceCanvasSize);
  if (auto* rt = face->GetComponent<RectTransform>()) rt->pivot = {0.3f, 0.0f};
  traFace = face;
  // The size shrinks as s_gcdr grows and is rounded to two decimals: 1.0 gives 0.43. Zero or less
  // falls back to full size.
  float s = Game::s_gcdr() > 0 ? std::round(1.3f / Game::s_gcdr() * 0.33f * 100.0f) / 100.0f : 1.0f;
  // Needs traFace, set just above. Placing the bubble now spares it a wait for the next update.
  UpdateFace(PieceLayers::Projection());
  face->localScale = Vec3{1, 1, 1} * (0.6f * s);
  Sequence seq;
  // Grows from 0.6 to 1.2 of its size and settles at 1 within 0.4 s, before the bubble's time is
  // up.
  seq.Append(Tween::Scale(face, 1.2f * s, 0.15f)).AppendInterval(0.1f).Append(Tween::Scale(face, s, 0.15f));
  seq.SetLink(face);
  // The bubble goes when its animation has played once.
  NodeRef self(node());
  NodeRef faceRef(face);
  UIBase::AddTimeOnce(
      [self, faceRef] {
        Node* n = self.get();
        Tile* t = n ? n->GetComponent<Tile>() : nullptr;
        // A newer bubble may have taken traFace by now, so the timer removes only the one it was
        // started for.
        if (t && t->traFace == faceRef) t->RemoveFace();
        else if (Node* f = faceRef.get()) f->Destroy();
      },
      PieceLayers::kFaceSeconds, face, "face_anim");
}

void Tile::RemoveFace() {
  if (Node* f = traFace.get()) f->Destroy();
  traFace = NodeRef();
}

void Tile::UpdateFace(const PieceLayers::Projection& projection) {
  Node* face = traFace.get();
  Node* top = traTop.get();
  if (!face || !top) return;
  // Without a camera the bubble stays where it was.
  if (!projection.hasCamera()) return;
  Vec3 w = top->position();
  if (IsRole()) w = w + Vec3{-0.33f, 0, 1.05f};
  Vec3 sp = projection.OverWorldPoint(face->parent(), w);
  face->localPosition = {sp.x, sp.y, 0};
}

void Tile::PlayColliderAnim(float dir) {
  switch (emtt) {
    case EmTType::BARRIER0: case EmTType::BARRIER1: case EmTType::BARRIER2: case EmTType::BARRIER3:
    case EmTType::BARRIER5: case EmTType::BARRIER6: case EmTType::BARRIER9: case EmTType::BARRIER10:
    case EmTType::BARRIER14:
      PlayAnim("fence");
      return;
    default:
      break;
  }
  if (IsCar() || emtt == EmTType::BARRIER4) {
    // Adding 360 keeps the difference from going negative: dir 0 against angle 270 gives 90, so
    // "collider90" plays.
    int rel = static_cast<int>(std::fmod(dir - angle + 360.0f, 360.0f));
    PlayAnim("collider" + std::to_string(rel));
  }
}

// A car prefers its skin when that has an Animator and otherwise gives the outer "car" node. Gate
// poles use their own node, where PillarAnim also looks for the Animator. The result need not
// carry an Animator, so PlayAnim checks again.
Node* Tile::AnimRoot() const {
  if (IsCar()) {
    Node* m = node()->FindChild("car");
    if (m)
      if (Node* skin = m->FindChild("car"); skin && skin->GetComponent<Animator>()) return skin;
    return m;
  }
  if (emtt == EmTType::GATEPOLE) return node();
  Node* m = node()->FindChild("model");
  if (m && m->GetComponent<Animator>()) return m;
  return node();
}

void Tile::PlayAnim(const std::string& name, float speed) {
  // A frozen or thunderstruck piece plays nothing, and a cover in that state starts no spray
  // either.
  if (IsBuffEff()) return;
  if (Node* root = AnimRoot())
    if (Animator* a = root->GetComponent<Animator>()) {
      // A speed of 0 or less keeps the Animator's current speed.
      if (speed > 0) a->SetSpeed(speed);
      a->PlayAnim(name, speed > 0 ? speed : a->speed());
    }
  if (emtt == EmTType::COVER) {
    // The spray throws only in the middle of its show.
    Node* spray = node()->FindDeep("shuizhu_01");
    if (spray) spray->SetActive(true);
    NodeRef self(node());
    auto with = [self](auto fn) {
      return [self, fn] {
        if (Node* n = self.get())
          if (Tile* t = n->GetComponent<Tile>()) fn(t);
      };
    };
    // The spray shows from 0 to 1.5 s, but the flag is true only between 0.5 and 1.1 s.
    UIBase::AddTime(with([](Tile* t) { t->bCoverWaterSpray = true; }), 0.5f, node(), "spray_on", true, true);
    UIBase::AddTime(with([](Tile* t) { t->bCoverWaterSpray = false; }), 1.1f, node(), "spray_off", true, true);
    UIBase::AddTime(with([](Tile* t) {
                      if (Node* s = t->node()->FindDeep("shuizhu_01")) s->SetActive(false);
                    }),
                    1.5f, node(), "spray_hide", true, true);
  }
}

void Tile::UpBuffEff(const std::string& typeName) {
  // The effect is not stacked: a second call with the same name changes nothing.
  if (node()->FindChild(typeName)) return;
  Node* src = IsCar() ? node()->FindChild("car") : node()->FindChild("model");
  if (!src) return;
  Node* copy = src->Instantiate(node());
  // The name is also the state: IsBuffEff searches for a child called "freeze" or "thunder", so
  // the piece stays still while this copy exists.
  copy->name = typeName;
  // Slightly larger, so the overlay lies outside the piece's own surfaces instead of coinciding
  // with them.
  copy->localScale = copy->localScale * 1.05f;
  std::vector<MeshRenderer*> meshes;
  copy->GetComponentsInChildren(meshes);
  for (MeshRenderer* m : meshes) m->overlayMaterial = "mat/" + typeName;
}

void Tile::CrushEff(const std::string& /*typeName*/, std::function<void()> func) {
  // The debris and the timer belong to the parent so that they can outlast the piece. Without a
  // parent there is no debris and func is not called.
  Node* parent = node()->parent();
  if (!parent) return;
  Effects::Spawn("eff/weather/suipian", position(), parent, 5.0f);
  if (func) UIBase::AddTime(std::move(func), 2.0f, parent, "", true, true);
}

bool Tile::IsBuffEff() const { return node()->FindChild("freeze") || node()->FindChild("thunder"); }

}  // namespace unpark

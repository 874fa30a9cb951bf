// The best-out showcase: a finger sliding over the car to move next, along the first move of the
// hint's cheapest plan, kept up to date while the player plays.
#include <cmath>

#include "board/Game.h"
#include "board/GameRecord.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/Assets.h"

namespace unpark {

namespace {

constexpr const char* kRefreshTimer = "ShowBestOutTime";
constexpr const char* kNoviceTimer = "showbestout_onvicetime";
constexpr const char* kFingerNode = "fingerNode";
constexpr float kRefreshSeconds = 0.5f;
constexpr float kPauseSeconds = 0.3f;

// While a level tutorial runs it shows the finger itself, on its own timing.
bool LevelTutorialPending() {
  GameRecord r = GameRecord::Read();
  return r.noviceLv1Pending || r.noviceLv2Pending || r.noviceLv3Pending;
}

// The "finger" layer of the UI canvas; with no canvas (headless), a root of its own.
Node* FingerLayer() {
  UIBase* ui = UIBase::Existing();
  if (Node* canvas = ui ? ui->GetCurCanvas() : nullptr) {
    if (Node* f = canvas->FindChild("finger")) return f;
    return Canvas::AddLayer(canvas, "finger");
  }
  if (Node* f = Scenes::Active().FindRoot("finger")) return f;
  return Node::Create("finger");
}

// Bigger cars take longer to slide over.
float SlideSeconds(EmTType t) {
  switch (t) {
    case EmTType::CAR1: return 1.4f;
    case EmTType::CAR2: return 1.8f;
    case EmTType::CAR3: return 2.2f;
    case EmTType::CAR4: return 1.4f;
    default: return 1.0f;
  }
}

// A world point as a position in the finger layer (canvas units from the centre).
Vec3 LayerPoint(Vec3 world) {
  Vec3 sp = UIBase::Ins()->WorldToScreenPoint(world, "");
  return {sp.x, sp.y, 0};
}

}  // namespace

void Game::InitBestOut() {
  Node* board = node();
  Game* self = this;
  LocalEvent::On("car_to_ball", "Game::OnCarToBall", [self] {
    self->_RemoveSSSOP();
    self->_ShowBestOut();
  }, board);
  LocalEvent::On("remove_finger", "Game::OnRemoveFinger", [self](bool loop) {
    self->_RemoveSSSOP();
    if (!loop) {
      self->bBestOutCar = false;
      LocalEvent::Off("car_to_ball", "Game::OnCarToBall", self->node());
      LocalEvent::Off("remove_finger", "Game::OnRemoveFinger", self->node());
      UIBase::DelTime(self->node(), kNoviceTimer);
      return;
    }
    if (!LevelTutorialPending()) {
      self->_ShowBestOut();
      return;
    }
    UIBase::DelTime(self->node(), kNoviceTimer);
    UIBase::AddTimeOnce([self] { self->_ShowBestOut(); }, 1.0f, self->node(), kNoviceTimer);
  }, board);
  _ShowBestOut();
  UIBase::AddTime([self] { self->_RefreshBestOut(); }, kRefreshSeconds, board, kRefreshTimer);
}

void Game::_RefreshBestOut() {
  if (LevelTutorialPending()) return;
  if (!bBestOutCar) {
    UIBase::DelTime(node(), kRefreshTimer);
    return;
  }
  if (!mRoles.empty() && cursssop && seekssop) {
    // Pedestrians walk on: a way that was clear may not be now.
    Emmaps now = GetCurPutSSMI();
    Hinders hinders;
    Noareas noareas;
    if (!_GetOutHinders(now, seekssop->car.get(), seekssop->angle, hinders, noareas)) _RemoveSSSOP();
  }
  if (cursssop && !_HintMoveClear(*cursssop)) _RemoveSSSOP();
  _ShowBestOut();
}

bool Game::_CarsRunningOnLot() const {
  for (const Car* c : mCars)
    if (c->emms == EmMStatus::PARK || c->emms == EmMStatus::BALL) return true;
  return false;
}

void Game::_ShowBestOut() {
  const bool running = _CarsRunningOnLot();
  if (cursssop && fingerPath.shown && !(fingerPath.unsettled && !running)) {
    auto* car = dynamic_cast<Car*>(cursssop->car.get());
    if (car && (car->emms == EmMStatus::NULL_ || car->emms == EmMStatus::BALL)) return;
  }
  _RemoveSSSOP();
  // A finished level has nothing left to show.
  if (bEnd) return;
  auto [first, last] = FindMinStepOutCar();
  auto* car = first ? dynamic_cast<Car*>(first->car.get()) : nullptr;
  if (!car) return;
  // A pedestrian against the car or about to cross its way, or a car still leaving across it: the
  // hint waits for a later refresh.
  if (!_HintMoveClear(*first)) return;
  cursssop = first;
  seekssop = last;

  const float k = 1.32f / s_gcdr() * 0.95f;
  Node* layer = FingerLayer();
  UIBase* ui = UIBase::Ins();
  auto prefab = ui->GetPrefab("finger");
  if (!prefab) prefab = AssetKind<Prefab>::Load("prefabs/finger");
  Node* finger = prefab ? prefab->Instantiate(layer) : nullptr;
  if (!finger) finger = Node::Create(kFingerNode, layer);
  finger->name = kFingerNode;
  finger->localScale = {k, k, k};

  // The point under the car's top anchor: a press picks cars on the ground plane, and on a
  // slanted view the anchor itself can stand off the car's footprint.
  Node* top = car->traTop.get();
  Vec3 start = top ? top->position() : car->position();
  start.y = 0;
  const Vec2 g = car->GetGridSize();
  Vec3 end = start;
  if (first->angle == 0) end.z += g.y / 2;
  else if (first->angle == 90) end.x += g.x / 2;
  else if (first->angle == 180) end.z -= g.y / 2;
  else end.x -= g.x / 2;
  // The fingertip sits up and left of the picture's centre; in canvas units the screen offset
  // needs no scale factor.
  const Vec3 offset{92.5f * k, -104.0f * k, 0};
  fingerPath = {true, LayerPoint(start) + offset, LayerPoint(end) + offset, SlideSeconds(car->emtt), running};

  finger->localPosition = fingerPath.from;
  Sequence s;
  s.AppendInterval(kPauseSeconds)
      .Append(Tween::LocalMove(finger, fingerPath.to, fingerPath.slide))
      .AppendInterval(kPauseSeconds)
      .AppendCallback([ref = NodeRef(finger), from = fingerPath.from] {
        if (Node* f = ref.get()) f->localPosition = from;
      })
      .SetLoops(-1);
}

void Game::_RemoveSSSOP() {
  Node* layer = FingerLayer();
  while (Node* f = layer->FindChild(kFingerNode)) {
    Tweens::Kill(f);
    f->Destroy();
    f->name = "";
  }
  fingerPath = {};
  cursssop.reset();
  seekssop.reset();
}

}  // namespace unpark

/*
 * Turns pointer input into a scale animation and a click. Two input paths feed the same state,
 * _btouch and v3Tar: the pointer handlers, which return at once when the button has its own
 * rectangle, and UpdateRect, which polls the pointer only when it has one. Update then moves the
 * node's scale toward v3Tar. Start must run first, because it takes the node's scale as the rest
 * size.
 */
#include "framework/ui/NewButton.h"

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "framework/UIBase.h"
#include "framework/ui/UISound.h"

namespace unpark {
namespace {
// Clamps at the target, so the scale cannot overshoot and swing: from 1 toward 0.95 in steps of
// 0.02 it gives 0.98, 0.96, 0.95.
float Toward(float v, float target, float step) {
  if (v < target) return std::min(target, v + step);
  if (v > target) return std::max(target, v - step);
  return v;
}
}  // namespace

void NewButton::Start() {
  v3Init = node()->localScale;
  v3Tar = v3Init;
  // A pointer already held down at this moment must not count as a new press in the first Update.
  wasDown_ = Input::pointerDown();
}

void NewButton::Update(float dt) {
  Vec3& s = node()->localScale;
  s = {Toward(s.x, v3Tar.x, dt), Toward(s.y, v3Tar.y, dt), Toward(s.z, v3Tar.z, dt)};
  if (IsOPRect()) UpdateRect();
  // Must follow UpdateRect, which compares this value with the current state to find the press and
  // release edges.
  wasDown_ = Input::pointerDown();
}

void NewButton::UpdateRect() {
  bool down = Input::pointerDown();
  bool wentDown = down && !wasDown_;
  bool wentUp = !down && wasDown_;
  UIBase* ui = UIBase::Ins();
  bool inside = false;
  if (!ui->IsTouchLock()) {
    Vec3 c = UIBase::UIWorldPosition(node());
    float sf = Canvas::ScaleFactor();
    float w = opwidth * sf, h = opheight * sf;
    Vec2 p = Input::pointerPosition();
    inside = p.x >= c.x - w / 2 && p.x <= c.x + w / 2 && p.y >= c.y - h / 2 && p.y <= c.y + h / 2;
  } else {
    _btouch = false;
    return;
  }
  if (wentDown && inside) {
    _btouch = true;
    v3Tar = v3Init * tarratio;
  } else if (wentUp && inside) {
    v3Tar = v3Init;
    // Only a press that began inside makes a click.
    bool click = _btouch;
    // Cleared before the listeners run, so they find the press already finished.
    _btouch = false;
    if (click) onClick.Invoke();
    UISound::Play("click");
  } else {
    if (wentUp) _btouch = false;
    // Sliding off while still held ends the press, so sliding back in and releasing does not
    // click.
    if (!(v3Tar == v3Init) && !inside) {
      v3Tar = v3Init;
      _btouch = false;
    }
  }
}

void NewButton::OnPointerDown(const PointerEvent&) {
  if (IsOPRect()) return;
  _btouch = true;
  v3Tar = v3Init * tarratio;
}

void NewButton::OnPointerUp(const PointerEvent&) {
  if (IsOPRect()) return;
  bool click = _btouch;
  _btouch = false;
  v3Tar = v3Init;
  if (click) onClick.Invoke();
  UISound::Play("click");
}

void NewButton::OnPointerExit(const PointerEvent&) {
  if (IsOPRect()) return;
  _btouch = false;
  v3Tar = v3Init;
}

std::unique_ptr<Component> NewButton::Clone() const {
  auto b = std::make_unique<NewButton>();
  // Listeners are copied as they are: one that captured a pointer still refers to the original's
  // object. Scale and press state are left out, since Start takes them from the clone's own node.
  b->onClick = onClick;
  b->opwidth = opwidth;
  b->opheight = opheight;
  b->tarratio = tarratio;
  return b;
}

NewButton* NewButton::Bind(Node* n, std::function<void()> fn) {
  if (!n) return nullptr;
  NewButton* b = n->GetOrAddComponent<NewButton>();
  // Adds to the listeners already there, so binding twice runs both functions on one click.
  if (fn) b->onClick.AddListener(std::move(fn));
  return b;
}

}  // namespace unpark

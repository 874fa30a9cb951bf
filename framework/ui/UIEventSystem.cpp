/*
 * Turns raw pointer events into calls on UI handlers. OnEvent picks the node under the pointer,
 * HandlerFor climbs from it to the nearest enabled handler, and Hover turns a change of target
 * into exit and enter calls. Hover targets and presses are kept per pointer id, so several fingers
 * do not disturb each other.
 */
#include "framework/ui/UIEventSystem.h"

#include "engine/ui/UIHitTest.h"

namespace unpark {

UIEventSystem::UIEventSystem() {
  listener_ = Input::AddListener(kPriority, [this](const PointerEvent& e) { return OnEvent(e); });
}

UIEventSystem::~UIEventSystem() {
  if (listener_) Input::RemoveListener(listener_);
}

void UIEventSystem::OnDestroy() {
  if (listener_) Input::RemoveListener(listener_);
  // Zeroed so that the destructor does not remove the listener a second time.
  listener_ = 0;
}

UIPointerHandler* UIEventSystem::HandlerFor(Node* n, Node** owner) {
  for (; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      auto* h = dynamic_cast<UIPointerHandler*>(c.get());
      if (!h) continue;
      // A disabled behaviour is passed over and the search goes on, so a parent's handler can
      // still answer.
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled) continue;
      if (owner) *owner = n;
      return h;
    }
  }
  return nullptr;
}

void UIEventSystem::Hover(int pointerId, const Target& now, const PointerEvent& e) {
  Target& was = hover_[pointerId];
  if (was.get() == now.get()) return;
  Target old = was;
  // Stored before the callbacks run, so an event raised from inside one of them already finds the
  // new target.
  was = now;
  if (UIPointerHandler* h = old.get()) h->OnPointerExit(e);
  if (UIPointerHandler* h = now.get()) h->OnPointerEnter(e);
}

bool UIEventSystem::OnEvent(const PointerEvent& e) {
  if (!node() || !node()->activeInHierarchy() || !enabled) return false;
  Node* hit = UIHitTest::Pick(e.position);
  Target under;
  if (hit) {
    Node* owner = nullptr;
    under.h = HandlerFor(hit, &owner);
    under.node = owner;
  }
  switch (e.type) {
    case PointerType::Down: {
      // A touch may land with no move before it, so the handler gets its enter call ahead of the
      // press.
      Hover(e.pointerId, under, e);
      pressed_[e.pointerId] = hit != nullptr;
      if (UIPointerHandler* h = under.get()) h->OnPointerDown(e);
      return hit != nullptr;
    }
    case PointerType::Move:
    case PointerType::Enter:
      Hover(e.pointerId, under, e);
      return pressed_[e.pointerId];
    case PointerType::Up: {
      bool wasPressed = pressed_[e.pointerId];
      pressed_[e.pointerId] = false;
      // Goes to the handler under the pointer now, not the one that was pressed, so a handler must
      // remember for itself whether the press began on it.
      if (UIPointerHandler* h = under.get()) h->OnPointerUp(e);
      return wasPressed || hit != nullptr;
    }
    case PointerType::Exit:
      Hover(e.pointerId, Target{}, e);
      return false;
  }
  return false;
}

}  // namespace unpark

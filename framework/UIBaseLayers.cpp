// The scene's layer roots, the UI camera, bound effects and touch locks.
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "framework/UIBase.h"
#include "framework/ui/EffBehaviour.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

// Finds the scene's fixed roots and layers by name, creates those that are absent, and keeps the
// touch locks. The lookups chain downwards from the Canvas root through ui to a window and its
// content, and give null as soon as a link is missing, so callers must check. Locks are a set of
// names: adding one switches the EventSystem node off, and removing the last switches it on again.
// An effect bound to an object is destroyed along with it if it still sits directly under the eff
// root.
void _EffBehaviour::OnDestroy() {
  Node* root = UIBase::GetRootObjcet("eff");
  for (auto& r : effs)
    if (Node* e = r.get(); e && root && e->parent() == root) e->Destroy();
  effs.clear();
}

Node* UIBase::GetRootObjcet(const std::string& name) {
  if (Node* n = Scenes::Active().FindRoot(name)) return n;
  return nullptr;
}

Node* UIBase::GetCurCanvas() const { return GetRootObjcet("Canvas"); }
Node* UIBase::GetCurUI() const {
  Node* c = GetCurCanvas();
  return c ? c->FindChild("ui") : nullptr;
}
Node* UIBase::GetCurFaces() const {
  Node* c = GetCurCanvas();
  return c ? c->FindChild("faces") : nullptr;
}
Node* UIBase::GetCurEff() const { return GetRootObjcet("eff"); }
Node* UIBase::GetCurPOPWin() const {
  Node* ui = GetCurUI();
  return ui ? ui->FindChild("popwin") : nullptr;
}
Node* UIBase::GetCurPOPContent() const {
  Node* w = GetCurPOPWin();
  return w ? w->FindChild("popcontent") : nullptr;
}
Node* UIBase::GetCurMoveWin() const {
  Node* ui = GetCurUI();
  return ui ? ui->FindChild("movewin") : nullptr;
}
Node* UIBase::GetCurMoveContent() const {
  Node* w = GetCurMoveWin();
  return w ? w->FindChild("movecontent") : nullptr;
}

Camera* UIBase::GetUICamera() {
  // The camera is remembered between calls; once the reference is empty, it is looked up by name
  // again.
  if (Camera* c = _uicamera.get()) return c;
  if (Node* n = GetRootObjcet("UICamera")) _uicamera = CompRef<Camera>(n->GetComponent<Camera>());
  return _uicamera.get();
}

void UIBase::CreateSceneRoots() {
  Scene& s = Scenes::Active();
  if (!s.FindRoot("Canvas")) {
    Node* canvas = Canvas::Create("Canvas");
    Canvas::AddLayer(canvas, "faces");
    // The hint's finger: over the board's bubbles, under the windows.
    Canvas::AddLayer(canvas, "finger");
    Canvas::AddLayer(canvas, "ui");
  }
  if (!s.FindRoot("eff")) Node::Create("eff");
  if (!s.FindRoot("EventSystem")) Node::Create("EventSystem")->AddComponent<UIEventSystem>();
  if (!s.FindRoot("UICamera")) {
    // Sees the screen as pixels: world (x, y) on the plane z = 0 is screen pixel (x, y).
    Node* n = Node::Create("UICamera");
    auto* cam = n->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the screen height: at 1080 by 1920 this is 960 and the camera stands at (540, 960), so
    // the view runs from y = 0 to y = 1920.
    cam->orthographicSize = static_cast<float>(Screen::height()) * 0.5f;
    cam->nearClip = 0.1f;
    cam->farClip = 1000;
    cam->depth = 100;
    n->localPosition = {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, -100};
  }
}

void UIBase::AddEff(Node* eff, Owner bindObj) {
  if (!eff) return;
  if (Node* root = GetCurEff()) eff->SetParent(root, true);
  if (bindObj) bindObj.node->GetOrAddComponent<_EffBehaviour>()->effs.push_back(NodeRef(eff));
}

void UIBase::UpTouchLock(const std::string& name) {
  // Names do not count up: locking twice under one name is undone by a single UnTouchLock.
  // _HoldLock adds the counting.
  _setTouchlock.insert(name.empty() ? "touchlock" : name);
  if (Node* es = GetRootObjcet("EventSystem")) es->SetActive(false);
  // Installed on each lock so that it survives an input reset.
  Input::SetFilter([] {
    UIBase* ui = UIBase::Existing();
    return ui && ui->IsTouchLock();
  });
}

void UIBase::UnTouchLock(const std::string& name) {
  _setTouchlock.erase(name.empty() ? "touchlock" : name);
  if (_setTouchlock.empty())
    if (Node* es = GetRootObjcet("EventSystem")) es->SetActive(true);
}

// Overlapping animations share one name, so with two holds the first drop leaves the lock on and
// the second releases it.
void UIBase::_HoldLock(const std::string& name) {
  ++heldLocks_[name];
  UpTouchLock(name);
}

void UIBase::_DropLock(const std::string& name) {
  auto it = heldLocks_.find(name);
  // Dropping a name that is not held does nothing, so closing code may call this without knowing
  // whether a hold exists.
  if (it == heldLocks_.end()) return;
  if (--it->second > 0) return;
  heldLocks_.erase(it);
  UnTouchLock(name);
}

// Releases the name at once, however many holds are counted.
void UIBase::_ClearLock(const std::string& name) {
  heldLocks_.erase(name);
  UnTouchLock(name);
}

bool UIBase::IsTouchLock() const {
  // With an EventSystem in the scene its own state decides; the set of names is asked only when
  // there is none.
  if (Node* es = GetRootObjcet("EventSystem")) return !es->activeSelf();
  return !_setTouchlock.empty();
}

}  // namespace unpark

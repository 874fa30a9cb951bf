#pragma once
// The game's press button: shrinks a little while pressed, springs back, plays "click" and raises
// onClick when a press that began on it is released on it. With an own rectangle (opwidth x
// opheight, UI units, centred on the node) it reads the pointer itself instead of the UI hit test.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class UIEvent {
 public:
  void AddListener(std::function<void()> fn) { fns_.push_back(std::move(fn)); }
  void RemoveAllListeners() { fns_.clear(); }
  size_t size() const { return fns_.size(); }
  void Invoke() const {
    auto snapshot = fns_;
    for (auto& f : snapshot)
      if (f) f();
  }

 private:
  std::vector<std::function<void()>> fns_;
};

class NewButton final : public Behaviour, public UIPointerHandler {
 public:
  static constexpr const char* kTypeName = "NewButton";
  UIEvent onClick;
  float opwidth = 0, opheight = 0;
  float tarratio = 0.95f;
  Vec3 v3Init{1, 1, 1};
  Vec3 v3Tar{1, 1, 1};
  bool _btouch = false;

  void SetOPRect(float width, float height) {
    opwidth = width;
    opheight = height;
  }
  bool IsOPRect() const { return opwidth > 0 && opheight > 0; }
  void ToMax() { v3Tar = v3Init; }
  void ToMin() { v3Tar = v3Init * tarratio; }

  void Start() override;
  void Update(float dt) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  std::unique_ptr<Component> Clone() const override;
  std::string TypeName() const override { return kTypeName; }

  // Finds (or adds) the button on `n` and adds a listener; returns the button.
  static NewButton* Bind(Node* n, std::function<void()> fn);

 private:
  void UpdateRect();
  bool wasDown_ = false;
};

}  // namespace unpark

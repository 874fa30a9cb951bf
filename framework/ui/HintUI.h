#pragma once
// The confirm dialog ("prefabs\hintui"): a message with "yes" and "no" (type 0), "yes" alone
// (type 1) or "yes" and a close button "cl" (type 2). The first answer closes the dialog; any
// further press while it shrinks away is ignored.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class UIText;

class HintUI final : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "HintUI";
  NodeRef yes, no, cl;
  UIText* txt = nullptr;
  std::function<void()> yesfunc, nofunc, clfunc;

  void SetHint(int type, const std::string& str, std::function<void()> _yesfunc, std::function<void()> _nofunc,
               std::function<void()> _clfunc);
  void OnYes();
  void OnNo();
  void OnClose();
  void OnBackAction() override;
  std::string TypeName() const override { return kTypeName; }

 private:
  void Bind();
  void Answer(const std::function<void()>& fn);
  bool bound_ = false;
  bool answered_ = false;
  int type_ = 0;
};

}  // namespace unpark

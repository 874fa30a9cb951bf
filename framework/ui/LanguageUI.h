#pragma once
// The language list ("prefabs/languageui"): one row per supported language, the current one marked;
// pressing another row switches the language at once and saves it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class LanguageUI final : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "LanguageUI";
  NodeRef scrollView;  // the list; rows go into its "content"
  NodeRef preItem;     // the row template, kept inactive
  std::vector<NodeRef> rows;

  void Start() override;
  void OnClose();
  void OnBackAction() override { OnClose(); }
  // The row press; public so that tests and keyboard navigation can pick a row.
  void Pick(int index);
  std::string TypeName() const override { return kTypeName; }

 private:
  void Mark(int index, bool selected);
  int selected_ = -1;
};

}  // namespace unpark

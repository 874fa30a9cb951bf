/*
 * Builds the language list by cloning a template row per supported language, in two columns. Row i
 * stands for language i throughout, and Start, Mark and Pick all rely on that shared index. Pick
 * moves the highlight first and then hands the new language to I18NManager.
 */
#include "framework/ui/LanguageUI.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"

namespace unpark {
namespace {
constexpr Color kSelected{114 / 255.0f, 189 / 255.0f, 151 / 255.0f, 1};
constexpr Color kOther{97 / 255.0f, 120 / 255.0f, 128 / 255.0f, 1};
constexpr int kColumns = 2;
constexpr float kRowStep = 112;
constexpr float kColumnStep = 400;

// Each language named in itself (the table's "type" row); the record keeps the table's names.
std::string OwnName(const std::string& language) {
  // Until the manager exists and has loaded its table, or when the table has no entry, the plain
  // language name is shown instead.
  I18NManager* i = I18NManager::Existing();
  std::string own = i && i->IsLoaded() ? i->GetSuportLanguageDesc(language) : "";
  return own.empty() ? language : own;
}
}  // namespace

void LanguageUI::Start() {
  scrollView = node()->FindDeep("scrollView");
  preItem = node()->FindDeep("preItem");
  NewButton::Bind(node()->FindDeep("closeBtn"), [this] { OnClose(); });
  Node* content = scrollView ? scrollView->FindChild("content") : nullptr;
  // The close button is already bound by now, so a dialog without its list can still be closed.
  if (!content || !preItem) return;
  preItem->SetActive(false);
  const auto& langs = I18NManager::GetSuportLanguages();
  std::string current = I18NManager::Ins()->GetLanguage();
  // Rounds up: 5 languages give 3 per column, so 3 on the left and 2 on the right. An empty list
  // gives 0, but then the loop that divides by it does not run.
  int perColumn = static_cast<int>((langs.size() + kColumns - 1) / kColumns);
  for (int i = 0; i < static_cast<int>(langs.size()); ++i) {
    Node* row = preItem->Instantiate(content);
    row->name = "item" + std::to_string(i);
    row->SetActive(true);
    int col = i / perColumn, line = i % perColumn;
    row->localPosition = {(col - (kColumns - 1) * 0.5f) * kColumnStep, -line * kRowStep, 0};
    if (Node* t = row->FindChild("txt"))
      if (auto* text = t->GetComponent<UIText>()) text->text = OwnName(langs[static_cast<size_t>(i)]);
    // Added before Mark, which ignores an index that is not yet in rows.
    rows.emplace_back(row);
    bool sel = langs[static_cast<size_t>(i)] == current;
    if (sel) selected_ = i;
    Mark(i, sel);
    NewButton* b = NewButton::Bind(row, [this, i] { Pick(i); });
    b->tarratio = 1;
  }
}

void LanguageUI::Mark(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  Node* row = rows[static_cast<size_t>(index)].get();
  if (!row) return;
  if (Node* s = row->FindChild("sel")) s->SetActive(selected);
  if (Node* t = row->FindChild("txt"))
    if (auto* text = t->GetComponent<UIText>()) text->color = selected ? kSelected : kOther;
}

void LanguageUI::Pick(int index) {
  const auto& langs = I18NManager::GetSuportLanguages();
  // Pressing the current row stops here, so the language is not set again. While selected_ is
  // still -1, the Mark below that clears the old row does nothing.
  if (index < 0 || index >= static_cast<int>(langs.size()) || index == selected_) return;
  Mark(selected_, false);
  selected_ = index;
  Mark(index, true);
  I18NManager::Ins()->SetLanguage(langs[static_cast<size_t>(index)]);
}

void LanguageUI::OnClose() { UIBase::Ins()->ClosePOPWin(); }

}  // namespace unpark

/*
 * Turns the English captions of a window into the chosen language. The tree is walked once, when
 * the captions still have their English wording, and the text components found are kept with their
 * keys. Apply then writes the texts, at once and again from the language handler.
 */
#include "progress/screens/TemplateTexts.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"

namespace unpark {

std::string TemplateTextKey(const std::string& english) {
  static const std::map<std::string, std::string> kKeys = {
      {"Restart", "btn_restart"},     {"Skip", "btn_skip"},         {"Hint", "btn_hint"},
      {"Skins", "btn_skins"},         {"Back", "btn_back"},         {"Tasks", "btn_tasks"},
      {"Challenge", "btn_challenge"}, {"Socks", "btn_socks"},       {"Home", "btn_home"},
      {"Settings", "btn_settings"},   {"Next", "btn_next"},         {"Continue", "btn_continue"},
      {"Retry", "btn_retry"},         {"Claim", "btn_claim"},       {"Keep", "btn_keep"},
      {"Use it", "btn_use_it"},       {"Extra star", "btn_extra_star"},
  };
  auto it = kKeys.find(english);
  return it == kKeys.end() ? std::string() : it->second;
}

namespace {

// The key is stored because the English text it was found by is gone after the first Apply.
struct Caption {
  CompRef<UIText> text;
  std::string key;
};

void Gather(Node* n, std::vector<Caption>& out) {
  if (auto* t = n->GetComponent<UIText>())
    if (std::string key = TemplateTextKey(t->text); !key.empty()) out.push_back({CompRef<UIText>(t), key});
  for (int i = 0; i < n->childCount(); ++i) Gather(n->child(i), out);
}

// A text that is gone is passed over, and a key with no translation (empty, or the key itself)
// leaves the caption as it was.
void Apply(const std::vector<Caption>& captions) {
  I18NManager* i = I18NManager::Existing();
  if (!i || !i->IsLoaded()) return;
  for (const Caption& c : captions)
    if (UIText* t = c.text.get())
      if (std::string s = i->Localize(c.key); !s.empty() && s != c.key) t->text = s;
}

}  // namespace

void LocalizeTemplateTexts(Node* root, bool follow) {
  if (!root) return;
  // Shared with the language handler, which needs the list after this function returns.
  auto captions = std::make_shared<std::vector<Caption>>();
  Gather(root, *captions);
  if (captions->empty()) return;
  Apply(*captions);
  if (follow)
    if (I18NManager* i = I18NManager::Existing()) i->HandleLocalizationChanged([captions] { Apply(*captions); }, root);
}

}  // namespace unpark

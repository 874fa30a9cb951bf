/*
 * Lists the cities and switches between them. Start clones one entry per city from a template,
 * marks it as current, open to choose or locked by home level, and adds a last entry for cities to
 * come. Choosing one records and saves it before returning to the home page, because Home::Start
 * reads the chosen city from the record.
 */
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "framework/LocalEvent.h"
#include "framework/TextFormat.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/rules/HomeRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/HomeUI.h"
#include "progress/screens/ShopScreens.h"
#include "tables/CsvManager.h"

namespace unpark {

using namespace gameui;
using namespace shopui;

namespace {
constexpr float kEntryHeight = 300;
std::string Formatted(const std::string& key, int v) {
  // If the text can't be formatted, it is shown with its placeholder unfilled.
  auto s = FormatComposite(L(key), {v});
  return s ? *s : L(key);
}
}  // namespace

void Homesel::Start() {
  Node* n = node();
  FitPage(n);
  NewButton::Bind(n->FindDeep("closeBtn"), [this] { OnClose(); });
  Node* tpl = n->FindDeep("preItem");
  Node* view = n->FindDeep("scrollView");
  Node* content = view ? view->FindChild("content") : nullptr;
  UserData* u = User();
  if (!tpl || !content || !u) return;
  tpl->SetActive(false);
  auto cities = rules::Cities(Tables());
  int curlv = rules::HomeLevel(*u);
  // Id 0 marks this extra entry, and the loop below handles it apart from real cities.
  cities.push_back({0, int(cities.size()) + 1});  // the cities still to come
  float y = 20;
  int ordinal = 0;
  for (const rules::CityUnlock& c : cities) {
    ++ordinal;
    Node* e = tpl->Instantiate(content);
    e->name = "city" + std::to_string(c.homeId);
    e->SetActive(true);
    // Entries hang downwards from the top of the content: the first at -20, the second at -320,
    // the third at -620.
    e->localPosition = {0, -y, 0};
    y += kEntryHeight;
    // Cities are named by their place in the list; the level that unlocks one is on its lock.
    SetText(e->FindDeep("title"), Formatted("city", ordinal));
    Node* lock = e->FindChild("lock");
    // Each clone starts with every marker hidden, so the branches below only switch on what
    // applies.
    for (const char* k : {"coming", "home", "yes", "no"}) Show(e->FindDeep(k), false);
    Show(lock, false);
    if (c.homeId == 0) {
      Show(lock, true);
      // The entry borrows the lock's cover, but without its padlock node and level text, as no
      // level opens it.
      Show(lock ? lock->FindChild("lock") : nullptr, false);
      Show(lock ? lock->FindChild("txt") : nullptr, false);
      Show(e->FindDeep("coming"), true);
      Show(e->FindDeep("home"), true);
      continue;
    }
    Node* icon = e->FindDeep("icon");
    SetSprite(icon, "gameres/home/cityicon" + std::to_string(c.homeId));
    if (curlv < c.level) {
      // A nearly opaque black tint turns the icon of a locked city into a silhouette.
      if (auto* img = icon ? icon->GetComponent<UIImage>() : nullptr) img->color = {0, 0, 0, 248 / 255.0f};
      Show(lock, true);
      SetText(lock ? lock->FindChild("txt") : nullptr, Formatted("unlock_b_c_l", c.level));
      continue;
    }
    bool current = c.homeId == u->homeId;
    Show(e->FindDeep(current ? "yes" : "no"), true);
    if (auto* t = e->FindDeep("title") ? e->FindDeep("title")->GetComponent<UIText>() : nullptr)
      t->color = current ? Color{93 / 255.f, 156 / 255.f, 236 / 255.f, 1} : Color{105 / 255.f, 118 / 255.f, 128 / 255.f, 1};
    int id = c.homeId;
    // Choosing hangs on the "no" marker, which is visible only for an unlocked city that isn't the
    // current one.
    NewButton::Bind(e->FindDeep("no"), [this, id] { Choose(id); });
  }
  // The content has to be as tall as its entries to scroll to the end: three of them give 20 + 900
  // + 40 = 960.
  if (auto* rt = content->GetComponent<RectTransform>()) rt->sizeDelta = {0, y + 40};
}

void Homesel::Choose(int homeId) {
  UserData* u = User();
  // When the rules refuse the city, nothing is saved and the list stays open for another choice.
  if (leaving_ || !u || !rules::SelectCity(*u, Tables(), homeId)) return;
  Saved();
  // Set before the 0.2 s delay, so neither a second choice nor the close button can start another
  // page change meanwhile.
  leaving_ = true;
  UIBase::AddTimeOnce([] { UIBase::Ins()->MoveWinAinm(Home::kTemplate, false); }, 0.2f, this);
}

void Homesel::OnClose() {
  if (leaving_) return;
  leaving_ = true;
  UIBase::Ins()->MoveWinAinm(Home::kTemplate, false);
}

}  // namespace unpark

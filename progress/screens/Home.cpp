/*
 * Runs the home page: Start binds the buttons, puts the chosen city's template into the scroll
 * view and hands it this page, which the city needs to find the coin icon. Update watches the
 * experience total and a half-second timer watches the coins due. Collect-all passes through an
 * ad, the rules and the save, then asks the city by event to fly the coins, and a second event
 * from the city ends the collection. The collecting_ flag spans that whole trip and holds the
 * timer off.
 */
#include "progress/screens/HomeUI.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "framework/I18NManager.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/rules/HomeRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/ShopScreens.h"
#include "tables/CsvManager.h"

namespace unpark {

using namespace gameui;
using namespace shopui;

namespace {
// Cities 1 and 3 share one layout and all other ids use the other; Homepop::Init splits its house
// pictures by the same two ids, so keep both in step.
const char* CityTemplate(int homeId) { return homeId == 1 || homeId == 3 ? "prefabs/homecity2" : "prefabs/homecity1"; }
}  // namespace

void RegisterHomeScreens() {
  UIBehaviourRegistry::Register(Home::kTypeName, [] { return std::make_unique<Home>(); });
  UIBehaviourRegistry::Register(Homecity::kTypeName, [] { return std::make_unique<Homecity>(); });
  UIBehaviourRegistry::Register(Homepop::kTypeName, [] { return std::make_unique<Homepop>(); });
  UIBehaviourRegistry::Register(Homesel::kTypeName, [] { return std::make_unique<Homesel>(); });
}

void Home::Start() {
  UserData* u = User();
  Node* n = node();
  FitPage(n);
  NewButton::Bind(n->FindDeep("backBtn"), [this] { OnBack(); });
  NewButton::Bind(n->FindDeep("selBtn"), [this] { OnHomeSel(); });
  NewButton::Bind(n->FindDeep("ad"), [this] { OnCollectAll(); });
  if (!u) return;
  // A clock turned back leaves production times far ahead: each starts a fair hour from now.
  if (rules::ResetFutureTimes(*u, Clock::NowMs()) > 0) Saved();
  Node* view = n->FindDeep("citys");
  Node* content = view ? view->FindChild("content") : nullptr;
  if (content) {
    if (Node* c = UITemplates::Instantiate(CityTemplate(u->homeId), content)) {
      c->name = "city";
      if (auto* hc = c->GetComponent<Homecity>()) hc->Init(u->homeId, this);
    }
  }
  // The tutorial sends false to hold the city still while it points at something, and true to let
  // it scroll again.
  LocalEvent::On("setHomeTouchMove", "Home", [this](bool on) {
    if (Node* v = node()->FindDeep("citys"))
      if (auto* sv = v->GetComponent<ScrollView>()) sv->enabled = on;
  }, this);
  shownExp_ = u->homeExps;
  RefreshLevelBar(false);
  RefreshCollectAll();
  // Houses become ready while the page is open, so the sum is counted again every half second.
  UIBase::AddTime([this] { RefreshCollectAll(); }, 0.5f, this, "getallcointime", true);
  GameUIServices::SendEvent("homeenter");
  UIBase::PlayMusic("audio/homebgm");
}

void Home::OnDestroy() {
  LocalEvent::Off("setHomeTouchMove", "Home", this);
  // However the page goes (its button, the back action, a level that ends), the music stops.
  UIBase::DelMusic();
}

Homecity* Home::city() const {
  Node* c = node()->FindDeep("city");
  return c ? c->GetComponent<Homecity>() : nullptr;
}

Node* Home::coinIcon() const { return node()->FindDeep("topcoinicon"); }

void Home::OnBack() {
  // The back action lands here too, so the page can't be left during this tutorial step, nor
  // closed twice.
  if (leaving_ || GameUIServices::IsNovice(kNoviceHome)) return;
  leaving_ = true;
  UIBase::DelMusic();
  UIBase::Ins()->CloseMoveWin();
}

void Home::OnHomeSel() {
  if (leaving_) return;
  UIBase::PlaySound("click");
  UIBase::Ins()->MoveWinAinm(Homesel::kTemplate, true);
}

void Home::Update(float) {
  UserData* u = User();
  // Polling the total spares the build code from having to notify the page: a finished upgrade
  // shows up on the next frame.
  if (u && u->homeExps != shownExp_) RefreshLevelBar(true);
}

void Home::RefreshLevelBar(bool animate) {
  UserData* u = User();
  if (!u) return;
  int lv = 0, pr = 0, span = 0;
  u->GetHomeLvexp(lv, pr, span);
  shownExp_ = u->homeExps;
  Node* bar = node()->FindDeep("prIm");
  Node* lvtxt = node()->FindDeep("lvtxt");
  SetText(node()->FindDeep("prtxt"), std::to_string(pr) + "/" + std::to_string(span));
  // 30 of 120 points fills 0.25; a span of 0 counts as full and avoids dividing by zero.
  float fill = span > 0 ? float(pr) / float(span) : 1;
  // The bar glides only within one level. On a level-up the new fill may be lower than the old,
  // say 0.9 to 0.1, so it jumps instead of running backwards, and the level label pulses.
  if (animate && bar && lv == shownLevel_) {
    float from = GetFill(bar);
    NodeRef ref(bar);
    Tween::To([ref](float v) { SetFill(ref.get(), v); }, from, fill, 0.5f).SetLink(bar);
  } else {
    SetFill(bar, fill);
  }
  if (animate && lv != shownLevel_ && lvtxt && lvtxt->parent()) {
    Node* p = lvtxt->parent();
    Sequence s;
    s.Append(Tween::Scale(p, 1.1f, 0.1f)).AppendInterval(0.5f).Append(Tween::Scale(p, 1.0f, 0.1f));
  }
  shownLevel_ = lv;
  SetText(lvtxt, std::to_string(lv));
}

void Home::RefreshCollectAll() {
  UserData* u = User();
  // During a collection the "+0" and the hidden button must stay, so the timer's calls stop here.
  if (!u || collecting_) return;
  rules::CollectAll a = rules::CountAll(*u, Tables(), Clock::NowMs());
  SetText(node()->FindDeep("sumgetcoin"), "+" + std::to_string(a.coins));
  Node* bottom = node()->FindDeep("bottom");
  Show(bottom ? bottom->FindDeep("ad") : nullptr, a.coins > 0);
  Show(bottom ? bottom->FindDeep("noad") : nullptr, a.coins < 1);
}

void Home::OnCollectAll() {
  if (collecting_) return;
  // Set before the ad starts, so a second tap can't request another one.
  collecting_ = true;
  SetText(node()->FindDeep("sumgetcoin"), "+0");
  Node* bottom = node()->FindDeep("bottom");
  Node* ad = bottom ? bottom->FindDeep("ad") : nullptr;
  Vec3 from = ad ? CanvasCentred(ad) : Vec3{};
  Show(ad, false);
  Show(bottom ? bottom->FindDeep("noad") : nullptr, true);
  CompRef<Home> self(this);
  GameUIServices::RunAd(EmAdType::REWARD, [self, from] {
    Home* h = self.get();
    UserData* u = User();
    if (!h || !u) return;
    // Paid, and every counted house's next hour started, as the reward comes: closing the page
    // mid-flight can neither lose these coins nor pay them twice.
    rules::CollectAll a = rules::CollectAllHouses(*u, Tables(), Clock::NowMs());
    Saved();
    // Nothing was due, so no flight will start and no end event will come; the flag has to be
    // cleared here.
    if (a.coins <= 0) {
      h->collecting_ = false;
      h->RefreshCollectAll();
      return;
    }
    // Listening must begin before the flight is requested below, or an end event sent at once
    // would be missed and collecting_ would stay set.
    LocalEvent::Once("home_getallputcoin_end", "Home", [self] {
      if (Home* hh = self.get()) {
        hh->collecting_ = false;
        hh->RefreshCollectAll();
      }
    }, h);
    // The argument types and their order must match the listener in Homecity::Init.
    LocalEvent::Send("home_getallputcoin", a.count, a.coins, from);
  });
  // An ad that never rewards leaves the button as it is until the page opens again.
}

}  // namespace unpark

/*
 * Shows one city: a house or a sale sign on each plot, a coin badge per house, and cars on the
 * roads. Init must be called by the page, as there is no Start; it draws the plots, creates the
 * badges and starts the timers and event listeners. Tapping a plot opens the dialog, whose
 * "buildhouse" event comes back to OnBuildHouse for the shake, the new picture and the badge. Coin
 * flights are recognised by the name of their node on the windows layer, and badge refreshes hold
 * back while one is in the air.
 */
#include <cmath>

#include "board/GameModel.h"
#include "engine/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "framework/ui/Vibrate.h"
#include "progress/record/UserData.h"
#include "progress/rules/HomeRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/HomeUI.h"
#include "progress/screens/ShopScreens.h"
#include "tables/CsvManager.h"

namespace unpark {

using namespace gameui;
using namespace shopui;

namespace {
std::string HousePicture(int homeId, int no, int lv) {
  // City 2, plot 5 at level 3 gives "gameres/home/h2/h5_3".
  return "gameres/home/h" + std::to_string(homeId) + "/h" + std::to_string(no) + "_" + std::to_string(lv);
}
std::string BadgeName(int no) { return "coinpr" + std::to_string(no); }

// Coin flights fly on the windows layer, named for what they show.
bool Flying(const std::string& name) {
  Node* layer = UIBase::Ins()->GetCurUI();
  return layer && layer->FindChild(name) != nullptr;
}

void OpenDialog(int homeId, int no, int lv) {
  UIBase::PlaySound("click");
  UIBase::Ins()->ShowPOPWin(Homepop::kTemplate, [homeId, no, lv](Node* content) {
    if (auto* p = content ? content->GetComponent<Homepop>() : nullptr) p->Init(homeId, no, lv);
  });
}
}  // namespace

Node* Homecity::Plot(int no) const { return node()->FindDeep("house" + std::to_string(no)); }

bool Homecity::flying() const { return Flying("allputcoin_eff"); }

void Homecity::Init(int homeId, Home* home) {
  homeId_ = homeId;
  // Held as a NodeRef and looked up at each use, because flights and taps may come when the page
  // is already gone.
  home_ = NodeRef(home ? home->node() : nullptr);
  if (Node* t = node()->FindDeep("templates")) t->SetActive(false);
  UserData* u = User();
  for (int no = 1; no <= rules::kHomePlots; ++no) SetupPlot(no, u ? rules::HouseLevel(*u, homeId, no) : 0);
  RefreshBadges(false, true);
  // Later passes only update badges that exist; creating them is left to Init and to the end of a
  // build.
  UIBase::AddTime([this] { RefreshBadges(false, false); }, 1.0f, this, "badges", true);
  LocalEvent::On("home_getallputcoin", "Homecity", [this](int count, int sum, Vec3 from) {
    LocalEvent::Send("home_stopcurputcoin");
    Home* h = home_.get() ? home_.get()->GetComponent<Home>() : nullptr;
    Node* to = h ? h->coinIcon() : nullptr;
    // The coins were credited when the reward came; the flight only shows them.
    UIBase::Ins()->ManyCoinFly(count, 0, "allputcoin_eff", from, to ? CanvasCentred(to) : Vec3{}, 1, nullptr,
                               [] { LocalEvent::Send("home_getallputcoin_end"); });
    (void)sum;
  }, this);
  LocalEvent::On("buildhouse", "Homecity", [this](int home, int no, int lv) { OnBuildHouse(home, no, lv); }, this);
  // If the page closes during a build, the touch lock must go with it, or the next page would not
  // react to taps.
  LocalEvent::On("close_moveWin", "Homecity", [this](bool, int) {
    if (buildLocked_) UIBase::Ins()->UnTouchLock(kBuildLock);
    buildLocked_ = false;
  }, this);
  // Templates without a "route0" have no roads, so they get no car timer.
  if (node()->FindDeep("route0")) UIBase::AddTime([this] { SendCar(); }, 2.0f, this, "cars", true);
}

void Homecity::OnDestroy() {
  for (const char* e : {"home_getallputcoin", "buildhouse", "close_moveWin"}) LocalEvent::Off(e, "Homecity", this);
  // The timer that normally unlocks does nothing once this component is gone, so the lock is
  // released here.
  if (buildLocked_) UIBase::Ins()->UnTouchLock(kBuildLock);
  buildLocked_ = false;
}

void Homecity::SetupPlot(int no, int lv) {
  Node* plot = Plot(no);
  if (!plot) return;
  Node* bg = plot->FindChild("bg");
  Node* house = plot->FindChild("house");
  // Copied to a local so that the click handlers capture plain numbers and not this component.
  int homeId = homeId_;
  if (lv <= 0) {
    Show(house, false);
    Show(plot->FindChild("sale"), true);
    NewButton::Bind(bg, [homeId, no] { OpenDialog(homeId, no, 0); });
    return;
  }
  Show(plot->FindChild("sale"), false);
  // The ground carried the sale handler; once a house stands there, only the house itself should
  // open the dialog.
  if (bg)
    if (auto* b = bg->GetComponent<NewButton>()) b->onClick.RemoveAllListeners();
  Show(house, true);
  SetSprite(house, HousePicture(homeId, no, lv));
  if (NewButton* b = NewButton::Bind(house, nullptr)) {
    // This method runs again after every upgrade, and listeners add up: without clearing them, one
    // tap would open several dialogs.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([homeId, no] {
      // The level is read at the tap, not when the plot was drawn, so the dialog matches the
      // record.
      UserData* u = User();
      OpenDialog(homeId, no, u ? rules::HouseLevel(*u, homeId, no) : 0);
    });
  }
}

void Homecity::RefreshBadges(bool animate, bool create) {
  // A collect-all flight freezes all badges until its coins have landed; a create pass goes
  // through regardless, as a new house needs its badge.
  if (!create && flying()) return;
  UserData* u = User();
  Node* tpl = node()->FindDeep("preCoinpr");
  if (!u) return;
  int64_t now = Clock::NowMs();
  for (int no = 1; no <= rules::kHomePlots; ++no) {
    Node* plot = Plot(no);
    Node* anchor = plot ? plot->FindChild("coinpr") : nullptr;
    if (!anchor) continue;
    Node* badge = anchor->FindChild(BadgeName(no));
    if (!create && !badge) continue;
    int lv = rules::HouseLevel(*u, homeId_, no);
    auto row = lv > 0 ? Tables().FindHomeHouse(homeId_, no, lv) : nullptr;
    // No house on the plot, or no table row for its level: a leftover badge is removed.
    if (!row) {
      if (badge) badge->Destroy();
      continue;
    }
    if (badge && Flying(BadgeName(no) + "_eff")) continue;  // its coins are flying
    if (!badge && tpl) {
      badge = tpl->Instantiate(anchor);
      badge->name = BadgeName(no);
      badge->SetActive(true);
      if (animate) {
        Sequence s;
        s.Append(Tween::Scale(badge, 1.15f, 0.2f)).Append(Tween::Scale(badge, 1.0f, 0.2f));
      }
      NewButton::Bind(badge, [this, no] { OnBadge(no); });
    }
    if (!badge) continue;
    float fill = rules::BadgeFill(*u, homeId_, no, now);
    SetFill(badge->FindChild("pr"), fill);
    SetText(badge->FindDeep("txt"), "+" + std::to_string(row->putcoin));
    Node* glow = badge->FindChild("glow");
    Show(glow, fill >= 1);
    if (glow && fill >= 1 && Tweens::Kill(glow) == 0)
      Tween::LocalRotate(glow, {0, 0, -360}, 6, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
  }
}

void Homecity::OnBadge(int no) {
  UserData* u = User();
  Home* h = home_.get() ? home_.get()->GetComponent<Home>() : nullptr;
  Node* plot = Plot(no);
  Node* badge = plot ? plot->FindDeep(BadgeName(no)) : nullptr;
  if (!u || !h || !badge) return;
  if (flying() || Flying(BadgeName(no) + "_eff")) return;
  int64_t now = Clock::NowMs();
  if (!rules::IsReady(*u, homeId_, no, now)) {
    // CollectHouse also runs for a house that isn't ready, since it may have to reset the
    // production time; the record is saved only if it did.
    if (rules::CollectHouse(*u, Tables(), homeId_, no, now).reset) Saved();
    Node* tpl = node()->FindDeep("preTimeHint");
    const _House* house = u->FindHouse(homeId_, no);
    // One hint at a time: further taps are ignored until the running one has destroyed itself.
    if (!tpl || !house || badge->FindChild("timehint")) return;
    Node* hint = tpl->Instantiate(badge);
    hint->name = "timehint";
    hint->SetActive(true);
    hint->localPosition = {0, 136, 0};
    // puttime is the moment the coins are due, so the difference is the wait left: 90000 ms is a
    // minute and a half.
    SetTxt(hint, GameModel::MillisecondsTo00_00(house->puttime - now));
    hint->localScale = {0.5f, 0.5f, 1};
    NodeRef ref(hint);
    Sequence s;
    s.Append(Tween::Scale(hint, 1.05f, 0.1f)).Append(Tween::Scale(hint, 1.0f, 0.1f)).AppendInterval(0.6f);
    // The hint climbs 150 units, from 136 to 286, and the joined tween fades it over the same 0.6
    // s. With the pop, the pause and the last 0.1 s it lives about 1.5 s.
    s.Append(Tween::LocalMoveY(hint, 286, 0.6f));
    s.Join(Tween::To([ref](float a) { SetGroupAlpha(ref.get(), a); }, 1, 0, 0.6f));
    s.AppendInterval(0.1f).AppendCallback([ref] {
      if (Node* n = ref.get()) n->Destroy();
    });
    return;
  }
  // Credited and saved now; the flight below only shows the coins.
  rules::Collect c = rules::CollectHouse(*u, Tables(), homeId_, no, now);
  Saved();
  // Emptied by hand because RefreshBadges skips this badge while its coins fly.
  SetFill(badge->FindChild("pr"), 0);
  if (Node* glow = badge->FindChild("glow")) {
    Tweens::Kill(glow);
    Show(glow, false);
  }
  // Ends the step that OnBuildHouse started and gives the city its scrolling back.
  if (GameUIServices::IsNovice(kNoviceHome1)) {
    LocalEvent::Send("novice", kNoviceHome1, std::string("end"), Vec3{}, Vec2{});
    LocalEvent::Send("setHomeTouchMove", true);
  }
  Node* icon = h->coinIcon();
  NodeRef iconRef(icon);
  UIBase::Ins()->ManyCoinFly(c.flying, 0, BadgeName(no) + "_eff", CanvasCentred(badge),
                             icon ? CanvasCentred(icon) : Vec3{}, 1, [iconRef] {
                               if (Node* i = iconRef.get()) {
                                 Sequence s;
                                 s.Append(Tween::Scale(i, 1.1f, 0.1f)).Append(Tween::Scale(i, 1.0f, 0.1f));
                               }
                             }, nullptr);
}

void Homecity::OnBuildHouse(int homeId, int no, int lv) {
  // The event reaches any city that listens, so builds for another one are ignored.
  if (homeId != homeId_) return;
  UIBase* ui = UIBase::Ins();
  // Touches stay locked for the 2 s of the show: shake at 0.3 s, new picture at 1.5 s, badge and
  // unlock at 2 s. The flag records that the lock is ours, so each way out releases it just once.
  ui->UpTouchLock(kBuildLock);
  buildLocked_ = true;
  CompRef<Homecity> self(this);
  UIBase::AddTimeOnce([self] {
    Homecity* c = self.get();
    if (!c) return;
    // The city shakes; the camera stays.
    Tween::ShakePosition(c->node(), 2, 5, 10, 90, true);
    Vibrate::Ins()->DoVibrate(50);
  }, 0.3f, this);
  UIBase::AddTimeOnce([self, no, lv] {
    Homecity* c = self.get();
    if (!c) return;
    c->SetupPlot(no, lv);  // the new picture, while the city still shakes
  }, 1.5f, this);
  UIBase::AddTimeOnce([self, no] {
    Homecity* c = self.get();
    if (!c) return;
    // Closing the page may already have released the lock, so the flag decides.
    if (c->buildLocked_) UIBase::Ins()->UnTouchLock(kBuildLock);
    c->buildLocked_ = false;
    // With create set, a first build gets its badge and the badge pops in; after an upgrade the
    // existing one only takes the new amount.
    c->RefreshBadges(true, true);
    // The next tutorial step points at this badge, and scrolling is switched off so that it stays
    // under the pointer.
    if (GameUIServices::IsNovice(kNoviceHome1)) {
      Node* anchor = c->Plot(no) ? c->Plot(no)->FindChild("coinpr") : nullptr;
      LocalEvent::Send("novice", kNoviceHome1, std::string("start"), anchor ? UIBase::Ins()->LayerPosition(anchor) : Vec3{},
                       Vec2{});
      LocalEvent::Send("setHomeTouchMove", false);
    }
  }, 2.0f, this);
}

void Homecity::SendCar() {
  int routes = 0;
  while (node()->FindDeep("route" + std::to_string(routes))) ++routes;
  Node* tpl = node()->FindDeep("preCar");
  if (routes == 0 || !tpl) return;
  auto& rnd = UserData::randomInt.value();
  // Without a random source the low bound is used, which sends each car along route 0 in direction
  // 0.
  auto R = [&](int lo, int hi) { return rnd ? rnd(lo, hi) : lo; };
  // Drawing from twice the number of routes leaves about half the ticks without a car: with 3
  // routes, 0 to 2 pick a road and 3 to 5 send nothing.
  int r = R(0, 100) % (2 * routes);
  if (r >= routes) return;
  int d = R(0, 100) % 2;
  // Route 1 in direction 0 counts under "1_0", and oncoming cars under "1_1".
  std::string key = std::to_string(r) + "_", same = key + std::to_string(d), other = key + std::to_string(1 - d);
  if (cars_[other] > 0) return;  // never head-on on one road
  Node* route = node()->FindDeep("route" + std::to_string(r));
  Node* a = route->FindChild("pos" + std::to_string(d));
  Node* b = route->FindChild("pos" + std::to_string(1 - d));
  if (!a || !b) return;
  ++cars_[same];
  Node* car = tpl->Instantiate(route);
  car->name = "car";
  car->SetActive(true);
  car->localPosition = a->localPosition;
  int angle = int(std::lround(a->localEulerAngles().z));
  // Brings the start marker's angle into 0 to 359, as the picture is named by it: -90 becomes 270.
  angle = ((angle % 360) + 360) % 360;
  SetSprite(car, "gameres/home/car" + std::to_string(angle) + "_" + std::to_string(R(0, 4)));
  CompRef<Homecity> self(this);
  // The count drops only on arrival, 10 s later, so the opposite direction stays closed until the
  // last car has left the road.
  Tween::LocalMove(car, b->localPosition, 10).SetEase(Ease::Linear).OnComplete([self, same, ref = NodeRef(car)] {
    if (Node* c = ref.get()) c->Destroy();
    if (Homecity* h = self.get()) --h->cars_[same];
  });
}

}  // namespace unpark

/*
 * Fills the build or upgrade dialog for one plot and carries out the purchase. Init shows what the
 * next level costs and yields, and chooses between paying coins, watching an ad, or the notice
 * that the house is at its top level. OnPay lets the rules build, saves, and closes the dialog,
 * whose closing callback tells the city to show the result. done_ marks a dialog that is finished,
 * by a build or by closing, and blocks further action.
 */
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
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

void Homepop::Init(int homeId, int no, int lv) {
  homeId_ = homeId;
  no_ = no;
  lv_ = lv;
  Node* n = node();
  // The dialog previews the level to be bought: level 0 shows level 1, while a house at the
  // maximum shows its own level.
  int uplv = std::min(lv + 1, rules::kHomeMaxLevel);
  bool second = homeId == 1 || homeId == 3;
  Show(n->FindDeep("imHouse1"), !second);
  Show(n->FindDeep("imHouse2"), second);
  std::string pic = "gameres/home/h" + std::to_string(homeId) + "/h" + std::to_string(no) + "_" + std::to_string(uplv);
  SetSprite(n->FindDeep(second ? "imHouse2" : "imHouse1"), pic);
  auto row = Tables().FindHomeHouse(homeId, no, uplv);
  SetText(n->FindDeep("cointxt"), row ? "+" + std::to_string(row->putcoin) : "");
  SetText(n->FindDeep("exptxt"), row ? "+" + std::to_string(row->exp) : "");
  SetText(n->FindDeep("upcointxt"), row ? std::to_string(row->upcoin) : "");
  Node* okok = n->FindDeep("okok");
  Node* ad = n->FindDeep("adBtn");
  // The three states exclude each other: coins up to two levels below the maximum, an ad for the
  // final step, and the notice at the maximum.
  Show(okok, lv < rules::kHomeMaxLevel - 1);
  Show(ad, lv == rules::kHomeMaxLevel - 1);
  Show(n->FindDeep("max"), lv >= rules::kHomeMaxLevel);
  SetText(n->FindDeep("title"), L(lv == 0 ? "build" : lv >= rules::kHomeMaxLevel ? "max" : "upgrade"));
  // The tutorial build is labelled free, so the price and its icon give way to that label.
  bool tutorial = GameUIServices::IsNovice(kNoviceHome);
  if (okok) {
    Show(okok->FindChild("free"), tutorial);
    Show(okok->FindChild("icon"), !tutorial);
    Show(okok->FindChild("upcointxt"), !tutorial);
  }
  NewButton::Bind(okok, [this] { OnPay(false); });
  NewButton::Bind(ad, [this] { OnPay(true); });
  NewButton::Bind(n->FindDeep("maxBtn"), [this] { OnMax(); });
  NewButton::Bind(n->FindDeep("closeBtn"), [this] { OnClose(); });
}

void Homepop::OnPay(bool byAd) {
  if (done_) return;
  int homeId = homeId_, no = no_;
  auto pay = [homeId, no](bool ad) -> bool {
    UserData* u = User();
    if (!u) return false;
    rules::BuildResult r = rules::Build(*u, Tables(), homeId, no, ad ? rules::BuildPay::Ad : rules::BuildPay::Coins);
    // The step ends before the result is looked at, so even a refused build releases the player
    // and the scrolling.
    if (GameUIServices::IsNovice(kNoviceHome)) {
      LocalEvent::Send("novice", kNoviceHome, std::string("end"), Vec3{}, Vec2{});
      LocalEvent::Send("setHomeTouchMove", true);
    }
    if (r == rules::BuildResult::TooFewCoins) {
      NotEnoughCoins();
      return false;
    }
    if (r != rules::BuildResult::Built) return false;
    // Paid and built now; the city shows it once the dialog has gone.
    Saved();
    int lv = rules::HouseLevel(*u, homeId, no);
    UIBase::Ins()->ClosePOPWin([homeId, no, lv] {
      LocalEvent::Send("buildhouse", homeId, no, lv);
      UIBase::PlaySound("homeUpgrade");
    });
    return true;
  };
  if (!byAd) {
    // A refused payment leaves done_ false, so the player can try again or close the dialog.
    done_ = pay(false);
    return;
  }
  CompRef<Homepop> self(this);
  GameUIServices::RunAd(EmAdType::REWARD, [self, pay] {
    Homepop* p = self.get();
    // The dialog may have been closed or used while the ad ran; then nothing is built.
    if (p && !p->done_) p->done_ = pay(true);
  });
}

void Homepop::OnMax() {
  UIBase::Ins()->ShowHintTxt(L("already_t_m_l"));
  OnClose();
}

void Homepop::OnClose() {
  // The tutorial step must end with a build, so closing is refused until then.
  if (done_ || GameUIServices::IsNovice(kNoviceHome)) return;
  done_ = true;
  UIBase::Ins()->ClosePOPWin();
}

}  // namespace unpark

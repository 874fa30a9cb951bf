/*
 * Runs the five-tab skin shop: tab 0 holds the slot machine, the others list skins in groups,
 * three to a row. InitPage builds a tab on its first visit, and UpItem draws an entry from the
 * current record, so whatever changes the record calls UpItem again instead of patching the look.
 * A tap goes to OnEntry, which equips, buys or earns the skin by what the rules say at that
 * moment. The skins worn at opening are remembered, and OnClose compares them with those worn now
 * to announce the difference once.
 */
#include "progress/screens/SkinUI.h"

#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/rules/SkinRewardRules.h"
#include "progress/rules/SkinShopRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/ShopScreens.h"
#include "progress/screens/SlotUI.h"
#include "tables/CsvManager.h"

namespace unpark {

using namespace gameui;
using namespace shopui;

namespace {

const char* GroupHeading(int mode) {
  switch (mode) {
    case 2: return "purchase_by_cash";
    case 1: return "purchase_by_gold";
    case 3: return "pass_levels_to_unlock";
    default: return "lottery_to_get";
  }
}

// Three columns 339.5 apart around the centre: column 0 gives 61.5 - 401 = -339.5, column 1 gives
// 123 + 278 - 401 = 0, column 2 gives 339.5.
float ColumnX(int col) { return float(col + 1) * 61.5f + float(col) * 278 - 401; }

Node* Copy(Node* tpl, Node* parent, const std::string& name) {
  if (!tpl) return nullptr;
  Node* n = tpl->Instantiate(parent);
  n->name = name;
  n->SetActive(true);
  return n;
}

// Anchors the node's top edge to the top centre of its parent, so yTop counts downward and a list
// can be laid out by adding heights.
void Place(Node* n, float x, float yTop) {
  if (!n) return;
  if (auto* rt = n->GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
  }
  n->localPosition = {x, -yTop, 0};
}

}  // namespace

void SkinUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<SkinUI>(); });
}

Node* SkinUI::Page(int idx) const { return node()->FindDeep("scroll" + std::to_string(idx)); }

// Null until tab 0 has been built, as the name searched for here is given to the node by InitPage.
SlotUI* SkinUI::slot() const {
  Node* p = Page(0);
  Node* m = p ? p->FindDeep("slotui") : nullptr;
  return m ? m->GetComponent<SlotUI>() : nullptr;
}

void SkinUI::Start() {
  GameUIServices::SendEvent("shopenter");
  Node* n = node();
  FitPage(n);
  if (Node* t = n->FindDeep("templates")) t->SetActive(false);
  NewButton::Bind(n->FindDeep("closeBtn"), [this] { OnClose(); });
  for (int i = 0; i < 5; ++i) NewButton::Bind(n->FindDeep("Toggle" + std::to_string(i)), [this, i] { OnPage(i); });
  // Taken before the player can equip anything; OnClose needs this state to tell what has changed.
  if (UserData* u = User()) opened_ = rules::Equipped(*u);
  InitPage(0);
  LocalEvent::On("refreshLotteryItem", "SkinUI", [this](int id, int rare) { RefreshLotteryItem(id, rare); }, this);
  SetTabRedPoint();
  // The dots are read anew every half second, so a change made elsewhere shows without an event
  // for it.
  UIBase::AddTime([this] { SetTabRedPoint(); }, 0.5f, this, "SetTabRedPoint", true);
}

void SkinUI::OnDestroy() { LocalEvent::Off("refreshLotteryItem", "SkinUI", this); }

void SkinUI::SetTabRedPoint() {
  UserData* u = User();
  if (!u) return;
  auto dots = rules::TabDots(*u);
  // Starts at 1: the slot machine's tab gets no dot from here.
  for (int i = 1; i <= 4; ++i)
    if (Node* tab = node()->FindDeep("Toggle" + std::to_string(i))) Show(tab->FindDeep("redPoint"), dots[size_t(i)]);
}

void SkinUI::OnPage(int idx) {
  UIBase::PlaySound("click");
  InitPage(idx);
}

void SkinUI::InitPage(int idx) {
  if (idx < 0 || idx > 4) return;
  page_ = idx;
  for (int i = 0; i < 5; ++i) {
    Show(Page(i), i == idx);
    if (Node* tab = node()->FindDeep("Toggle" + std::to_string(i))) Show(tab->FindDeep("sel"), i == idx);
  }
  Node* view = Page(idx);
  Node* content = view ? view->FindChild("content") : nullptr;
  if (!content || content->childCount() > 0) return;  // each page is built once per window
  auto* crt = content->GetComponent<RectTransform>();
  if (idx == 0) {
    Node* m = UITemplates::Instantiate(SlotUI::kTemplate, content);
    if (!m) return;
    m->name = "slotui";
    // Squat screens get a smaller machine so that it fits in height. At 1600 by 1000 the ratio is
    // 1.6, the scale 0.88 and the content height 1240 * 0.88 + 40 = 1131.2. The max keeps a width
    // of 0 from dividing by zero.
    float ratio = float(UIBase::Ins()->uiheight) / float(std::max(1, UIBase::Ins()->uiwidth));
    float s = ratio < 1.45f ? 0.75f : ratio < 1.71f ? 0.88f : 1.0f;
    m->localScale = {s, s, 1};
    Place(m, 0, 20);
    if (crt) crt->sizeDelta = {0, 1240 * s + 40};
    return;
  }
  Node* tpls = node()->FindDeep("templates");
  Node* preItem = tpls ? tpls->FindChild("preItem") : nullptr;
  Node* preTxt = tpls ? tpls->FindChild("preTxt") : nullptr;
  float y = 20;
  for (const rules::SkinGroup& g : rules::SkinGroups(Tables(), idx)) {
    if (Node* h = Copy(preTxt, content, "heading")) {
      SetTxt(h, L(GroupHeading(g.mode)));
      Place(h, 0, y);
    }
    y += kHeadingHeight;
    for (size_t i = 0; i < g.rows.size(); i += 3) {
      // The last row may be short: seven skins make rows of 3, 3 and 1, and RowColumns chooses the
      // columns that a short row uses.
      int count = int(std::min<size_t>(3, g.rows.size() - i));
      auto cols = rules::RowColumns(count);
      for (int k = 0; k < count; ++k) {
        const auto& row = g.rows[i + size_t(k)];
        int col = cols[size_t(k)];
        // The name carries both skin and column: id 1003 in column 2 becomes "10032". OnEntry and
        // RefreshLotteryItem split it with / 10 and % 10, so the format must change in all three
        // places, and a column must stay below 10.
        Node* item = Copy(preItem, content, std::to_string(row->id * 10 + col));
        if (!item) continue;
        Place(item, ColumnX(col), y);
        UpItem(item, *row, col);
      }
      y += kRowHeight;
    }
  }
  if (crt) crt->sizeDelta = {0, y + kRowHeight};  // one more empty row
}

// Redraws an entry from scratch and may run any number of times on the same node. Everything a
// former state may have shown is hidden before the current state shows its own parts, so a skin
// going from coin to worn keeps no price button.
void SkinUI::UpItem(Node* item, const TSkin& row, int col) {
  UserData* u = User();
  if (!u || !item) return;
  item->localPosition.x = ColumnX(col);
  Node* frame = item->FindDeep("frame");
  Show(frame, row.quality > 0);
  if (auto* img = frame ? frame->GetComponent<UIImage>() : nullptr)
    img->color = row.quality >= 2 ? Color{237 / 255.f, 188 / 255.f, 77 / 255.f, 1} : Color{113 / 255.f, 101 / 255.f, 216 / 255.f, 1};
  if (auto* card = item->FindDeep("bg") ? item->FindDeep("bg")->GetComponent<UIImage>() : nullptr)
    card->color = row.quality >= 2 ? Color{250 / 255.f, 235 / 255.f, 184 / 255.f, 1}
                  : row.quality == 1 ? Color{210 / 255.f, 191 / 255.f, 250 / 255.f, 1}
                                     : Color{1, 1, 1, 1};
  SetSprite(item->FindDeep("icon"), SkinIcon(row.id));
  Node* mark = item->FindDeep("new");
  bool isNew = u->IsNewMark(row.id);
  Show(mark, isNew);
  if (mark) {
    // The looping pulse of an earlier draw has to end first, or each redraw would add another
    // tween on the same scale; it also stops when the skin is no longer new.
    Tweens::Kill(mark);
    mark->localScale = {1.08f, 1.08f, 1};
    if (isNew) Tween::Scale(mark, 1.0f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  Node* btns = item->FindDeep("btns");
  for (const char* b : {"yes", "no", "coin", "buy", "ad"}) Show(btns ? btns->FindChild(b) : nullptr, false);
  Show(item->FindDeep("gray"), false);
  Show(item->FindDeep("bar"), false);
  auto show = [&](const char* name) { Show(btns ? btns->FindChild(name) : nullptr, true); };
  switch (rules::SkinEntryOf(*u, row)) {
    case rules::SkinEntry::Equipped: show("yes"); break;
    case rules::SkinEntry::Owned: show("no"); break;
    case rules::SkinEntry::EarnedByAd:
      show("ad");
      Show(item->FindDeep("gray"), true);
      break;
    case rules::SkinEntry::Coins:
      show("coin");
      // Rounded to the nearest whole coin, where a plain cast would show 299.99 as 299.
      SetText(btns ? btns->FindDeep("num") : nullptr, std::to_string(int(std::lround(row.count))));
      break;
    case rules::SkinEntry::NotSold:
      show("buy");
      Show(item->FindDeep("gray"), true);
      break;
    case rules::SkinEntry::LevelBar: Show(item->FindDeep("gray"), true); break;
    case rules::SkinEntry::Lottery: {
      Show(item->FindDeep("gray"), true);
      Node* bar = item->FindDeep("bar");
      Show(bar, true);
      int need = rules::SkinReward::PiecesFor(row.quality);
      // A negative piece count is shown as 0, so the text and the bar never go below empty. With 2
      // pieces of 5 the bar fills to 0.4.
      int have = std::max(0, u->GetSkinPiece(row.id));
      SetText(bar ? bar->FindDeep("num") : nullptr, std::to_string(have) + "/" + std::to_string(need));
      SetFill(bar ? bar->FindDeep("bar1") : nullptr, float(have) / float(need));
      break;
    }
  }
  NewButton* b = item->GetOrAddComponent<NewButton>();
  // Without this, each redraw would leave one more listener and a single tap would act several
  // times.
  b->onClick.RemoveAllListeners();
  item->localScale = {1, 1, 1};
  // The listener outlives this call, so it holds the table row by shared pointer instead of the
  // reference passed in.
  auto rowPtr = Tables().GetCsvLineData<TSkin>(row.id);
  b->onClick.AddListener([this, ref = NodeRef(item), rowPtr, col] {
    if (Node* it = ref.get()) OnEntry(it, rowPtr, col);
  });
}

void SkinUI::OnEntry(Node* item, std::shared_ptr<const TSkin> row, int col) {
  UserData* u = User();
  if (!u || !row) return;
  // The state is worked out again at the tap, not taken from the last draw, because pieces, coins
  // or worn skins may have changed since.
  switch (rules::SkinEntryOf(*u, *row)) {
    case rules::SkinEntry::Owned: {
      if (!rules::EquipSkin(*u, row->id)) return;
      Saved();
      // The entry worn before in that slot is now only owned.
      Node* content = Page(row->id / 1000) ? Page(row->id / 1000)->FindChild("content") : nullptr;
      // Redraws the page's other entries, since which of them was worn is not tracked. The page
      // number is the id's thousands: 2015 is on page 2.
      for (int i = 0; content && i < content->childCount(); ++i) {
        Node* other = content->child(i);
        int a = std::atoi(other->name.c_str());
        // Headings have no number in their name, so atoi gives 0 and they are skipped. The tapped
        // entry is left for the call after the loop.
        if (a <= 0 || other == item) continue;
        if (auto r = Tables().GetCsvLineData<TSkin>(a / 10)) UpItem(other, *r, a % 10);
      }
      UpItem(item, *row, col);
      break;
    }
    case rules::SkinEntry::EarnedByAd: {
      CompRef<SkinUI> self(this);
      // The reward may arrive after the window has gone. The record is therefore fetched again and
      // the skin given and saved first; only the redraw depends on the window and the entry still
      // being there.
      GameUIServices::RunAd(EmAdType::REWARD, [self, ref = NodeRef(item), row, col] {
        UserData* uu = User();
        if (!uu || !rules::ReceiveSkin(*uu, row->id)) return;
        Saved();
        UIBase::PlaySound("get_item");
        if (SkinUI* s = self.get(); s && ref.get()) s->UpItem(ref.get(), *row, col);
      });
      break;
    }
    case rules::SkinEntry::Coins:
      if (rules::BuySkin(*u, *row) == rules::SkinBuy::Bought) {
        Saved();
        UIBase::PlaySound("get_item");
        UpItem(item, *row, col);
      } else {
        NotEnoughCoins();
      }
      break;
    case rules::SkinEntry::NotSold: UIBase::Ins()->ShowHintTxt("暂无开放"); break;
    default: break;
  }
}

// Answers the "refreshLotteryItem" event by redrawing one entry. If its page has not been built
// there are no children to search and nothing happens; the page will read the current record when
// it is first opened.
void SkinUI::RefreshLotteryItem(int id, int rare) {
  Node* view = Page(id / 1000);
  Node* content = view ? view->FindChild("content") : nullptr;
  for (int i = content ? content->childCount() - 1 : -1; i >= 0; --i) {
    Node* e = content->child(i);
    int a = std::atoi(e->name.c_str());
    // Dividing by 10 drops the column, so "10032" matches id 1003 wherever it stands in its row.
    if (a / 10 != id) continue;
    auto row = Tables().GetCsvLineData<TSkin>(id);
    if (row) UpItem(e, *row, a % 10);
    (void)rare;
    return;
  }
}

void SkinUI::OnClose() {
  // Closing is refused while the slot machine's tutorial step runs, and a second tap is ignored
  // once closing has begun.
  if (closing_ || GameUIServices::IsNovice(kNoviceSlot)) return;
  closing_ = true;
  UIBase::Ins()->CloseMoveWin();
  UserData* u = User();
  if (!u) return;
  // Equipping sends no "skin_up" of its own; the whole visit is summed up here. An empty list
  // sends nothing.
  std::vector<int> changed = rules::ChangedSkins(opened_, *u);
  if (!changed.empty()) LocalEvent::Send("skin_up", changed);
}

}  // namespace unpark

/*
 * Gives icon buttons a caption on a dark pill and puts the same pill behind plain labels. Both
 * functions work on nodes already in place, and skip those that lack the needed parts or have been
 * treated before.
 */
#include "progress/screens/GameUICaptions.h"

#include "engine/Node.h"
#include "engine/model/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace unpark {

namespace {
constexpr float kCaptionHeight = 40, kCaptionFont = 26, kCaptionOverhang = 30, kIconShare = 0.8f;
constexpr Color kPill{0.12f, 0.145f, 0.25f, 0.8f};
}  // namespace

void PutCaptionsUnderIcons(Node* group) {
  if (!group) return;
  for (int i = 0; i < group->childCount(); ++i) {
    Node* btn = group->child(i);
    Node* txt = btn->FindChild("txt");
    auto* brt = btn->GetComponent<RectTransform>();
    auto* trt = txt ? txt->GetComponent<RectTransform>() : nullptr;
    auto* text = txt ? txt->GetComponent<UIText>() : nullptr;
    // "captionbg" marks a button already done; a second pass would shrink its icon again, to 0.64
    // of the original.
    if (!btn->GetComponent<UIImage>() || !brt || !trt || !text || btn->FindChild("captionbg")) continue;
    // The icon gives up the bottom of its square to the caption, so the button keeps its footprint.
    const Vec2 size = brt->sizeDelta;
    brt->sizeDelta = size * kIconShare;
    // A square of 100 becomes 80 and rises by 10, so with a centred pivot its top edge stays put.
    btn->localPosition.y += size.y * (1 - kIconShare) / 2;
    Node* pill = Node::Create("captionbg", btn);
    auto* prt = pill->AddComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = {0.5f, 0};
    prt->pivot = {0.5f, 1};
    prt->sizeDelta = {size.x + kCaptionOverhang, kCaptionHeight};
    pill->localPosition = {0, -4, 0};
    auto* img = pill->AddComponent<UIImage>();
    img->sprite = "gameres/common/bar_pill";
    img->color = kPill;
    img->raycastTarget = false;
    // Taking the text's place among the siblings puts the pill before it, so the caption is drawn
    // on top.
    pill->SetSiblingIndex(txt->siblingIndex());
    trt->anchorMin = prt->anchorMin;
    trt->anchorMax = prt->anchorMax;
    trt->pivot = prt->pivot;
    trt->sizeDelta = prt->sizeDelta;
    txt->localPosition = pill->localPosition;
    text->fontSize = kCaptionFont;
    text->align = TextAlign::Center;
  }
}

}  // namespace unpark

namespace unpark {

void PutPillUnder(Node* label) {
  // The image added below also makes a repeated call stop here.
  if (!label || label->GetComponent<UIImage>() || !label->GetComponent<RectTransform>()) return;
  auto* img = label->AddComponent<UIImage>();
  img->sprite = "gameres/common/bar_pill";
  img->color = kPill;
  img->raycastTarget = false;
}

}  // namespace unpark

// Floating texts and icons, the waiting text, the speech bubble and the confirm dialog.
#include <algorithm>
#include <cstdlib>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "framework/ui/HintUI.h"
#include "framework/ui/TextMetrics.h"

namespace unpark {
namespace {

// Builds short-lived UI messages from prefab templates and hands them to tweens or timers that
// later remove or update them. Each template is placed under the current ui layer or a given
// parent, and nothing is shown when the layer or the template is not found. Text is measured
// before its background is sized. Callbacks that run later hold node or component references and
// check them, because the node may be gone by then. The confirm dialogs go through the pop-up slot
// instead.
UIText* TextOf(Node* n, const char* path = "txt") {
  Node* t = n ? n->Find(path) : nullptr;
  return t ? t->GetComponent<UIText>() : nullptr;
}
RectTransform* RectOf(Node* n) { return n ? n->GetComponent<RectTransform>() : nullptr; }

Color Rgba(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// Lowers the opacity of the images and texts by the frame time over `seconds`.
std::function<void()> FadeStep(std::vector<CompRef<UIImage>> images, std::vector<CompRef<UIText>> texts,
                               float seconds) {
  return [images, texts, seconds] {
    // Runs once per tween update: with seconds at 0.6 and a frame of 0.03 s, d is 0.05, so an
    // alpha of 1 reaches 0 after about 20 frames. It counts down from the current alpha, so a
    // half-clear image is gone sooner.
    float d = Time::deltaTime() / seconds;
    for (auto& i : images)
      if (UIImage* im = i.get()) im->alpha = std::max(0.0f, im->alpha - d);
    for (auto& t : texts)
      if (UIText* tx = t.get()) tx->alpha = std::max(0.0f, tx->alpha - d);
  };
}

}  // namespace

// The hint pops in for 0.2 s, rests for adddelay + 0.6 s, rises while fading for 0.6 s and
// destroys itself 0.1 s later, so an adddelay of 0 gives 1.5 s in all.
Node* UIBase::ShowHintTxt(const std::string& txt, float adddelay) {
  Node* ui = GetCurUI();
  Node* n = ui ? _Instantiate("hinttxt", ui) : nullptr;
  if (!n) return nullptr;
  n->localPosition = {0, 50, 0};
  UIText* text = TextOf(n);
  Node* bg = n->FindChild("bg");
  if (text) {
    text->text = txt;
    float pw = PreferredWidth(*text);
    float sw = static_cast<float>(Screen::width());
    RectTransform* bgRect = RectOf(bg);
    // At a screen width of 1080, text wider than 980 wraps in a box 880 wide on a background of
    // 980 by 140. The box is sized first, because its height is twice the background's height from
    // before the change.
    if (pw > sw - 100) {
      text->wrap = true;
      if (auto* tr = RectOf(text->node())) tr->sizeDelta = {sw - 200, 2 * (bgRect ? bgRect->sizeDelta.y : 100)};
      if (bgRect) bgRect->sizeDelta = {sw - 100, 140};
    } else if (bgRect) {
      bgRect->sizeDelta = {pw + 100, bgRect->sizeDelta.y};
    }
  }
  NodeRef ref(n);
  std::vector<CompRef<UIImage>> images;
  if (bg) images.emplace_back(bg->GetComponent<UIImage>());
  auto fade = FadeStep(images, {CompRef<UIText>(text)}, 0.6f);
  n->localScale = {0.5f, 0.5f, 0.5f};
  Sequence s;
  s.Append(Tween::Scale(n, 1.05f, 0.1f))
      .Append(Tween::Scale(n, 1.0f, 0.1f))
      .AppendInterval(adddelay + 0.6f)
      .Append(Tween::LocalMove(n, {0, 250, 0}, 0.6f).OnUpdate(fade))
      .AppendInterval(0.1f)
      .AppendCallback([ref] {
        if (Node* m = ref.get()) m->Destroy();
      });
  return n;
}

// A gone parent shows nothing, while an unset one falls back to the current ui layer. wpos is
// applied unconverted as a local position under that parent. func runs when the rise ends, 0.1 s
// before the icon is destroyed.
Node* UIBase::ShowHintIcon(const std::string& type, Vec3 wpos, int num, Owner parent, float scale,
                           std::function<void()> func, float showTime) {
  if (parent.gone) return nullptr;
  Node* under = parent ? parent.node : GetCurUI();
  Node* n = under ? _Instantiate("upicon", under) : nullptr;
  if (!n) return nullptr;
  std::vector<CompRef<UIImage>> images;
  if (Node* icons = n->FindChild("icons")) {
    for (int i = 0; i < icons->childCount(); ++i) {
      Node* c = icons->child(i);
      // The child named like type stays active and its image joins the fade; with an unknown type
      // no icon is active and just the number shows.
      bool on = c->name == type;
      c->SetActive(on);
      if (!on) continue;
      if (auto* img = c->GetComponent<UIImage>()) {
        images.emplace_back(img);
        if (type == "skin") LoadSprite("gameres/skin/" + std::to_string(num), img);
      }
    }
  }
  UIText* t = TextOf(n, "num");
  if (t) {
    if (num <= 0) {
      t->text = "-" + std::to_string(std::abs(num));
      t->color = Rgba(195, 25, 25);
    } else {
      t->text = type == "skin" ? "x1" : "+" + std::to_string(num);
      t->color = Rgba(255, 255, 255);
    }
  }
  n->localPosition = wpos;
  n->localScale = Vec3{1, 1, 1} * (0.5f * scale);
  NodeRef ref(n);
  auto fade = FadeStep(images, {CompRef<UIText>(t)}, 0.6f);
  Sequence s;
  s.Append(Tween::Scale(n, 1.05f * scale, 0.1f))
      .Append(Tween::Scale(n, scale, 0.1f))
      .AppendInterval(showTime)
      .Append(Tween::LocalMove(n, {wpos.x, wpos.y + 180, 0}, 0.6f).OnUpdate(fade))
      .AppendCallback([func] {
        if (func) func();
      })
      .AppendInterval(0.1f)
      .AppendCallback([ref] {
        if (Node* m = ref.get()) m->Destroy();
      });
  return n;
}

// A delay of 0 or less sets no timeout: the text stays until it is hidden or replaced, and cb is
// not called. Replacing a text also drops the old timeout together with its cb.
void UIBase::ShowTimeHintTxt(const std::string& txt, std::function<void()> cb, float delay) {
  // One waiting text at a time: a new one replaces the old with its own dots and timeout.
  HideTimeHintTxt();
  DelTime(this, "TimeHintTxt");
  // The timeout below is added with bRepeat false, and AddTime then refuses a name its Timer still
  // reports, so the old entry has to go first.
  DelTime(this, "TimeHintTxtEnd");
  Node* ui = GetCurUI();
  Node* n = ui ? _Instantiate("hinttxt", ui) : nullptr;
  if (!n) return;
  n->localPosition = {0, 50, 0};
  n->name = "time_hint_txt";
  UIText* text = TextOf(n);
  if (text) {
    text->text = txt;
    // Measured with all three dots, so the background fits the longest state and keeps its width
    // while they change.
    float pw = PreferredWidth(txt + "...", text->fontSize);
    if (auto* bg = RectOf(n->FindChild("bg"))) bg->sizeDelta = {pw + 105, bg->sizeDelta.y};
    // Left-aligned in a box as wide as the text with all its dots, centred on the pill, so the
    // dots grow to the right without moving the words.
    text->align = TextAlign::Left;
    if (auto* tr = RectOf(text->node())) {
      tr->sizeDelta = {pw, tr->sizeDelta.y};
      tr->node()->localPosition.x = 0;
    }
  }
  if (delay > 0) {
    AddTime(
        [this, cb] {
          HideTimeHintTxt();
          if (cb) cb();
        },
        delay, this, "TimeHintTxtEnd", false, true);
  }
  auto counter = std::make_shared<int>(0);
  auto step = [this, counter, txt] {
    Node* ui2 = GetCurUI();
    Node* hint = ui2 ? ui2->FindChild("time_hint_txt") : nullptr;
    // HideTimeHintTxt destroys just the node, so the dots timer learns of it here and removes
    // itself.
    if (!hint) {
      DelTime(this, "TimeHintTxt");
      return;
    }
    static const char* kDots[] = {".", "..", "..."};
    *counter = (*counter + 1) % 3;
    if (UIText* t = TextOf(hint)) t->text = txt + kDots[*counter];
  };
  // Fills in the dots without waiting for the timer. The counter is raised before it is read, so
  // this first call shows two dots, then come three, then one.
  step();
  AddTime(step, 0.5f, this, "TimeHintTxt");
}

void UIBase::HideTimeHintTxt() {
  if (Node* ui = GetCurUI())
    if (Node* n = ui->FindChild("time_hint_txt")) n->Destroy();
}

// The template holds a left and a right version, and the one not asked for is switched off. func
// waits until the bubble has grown for 0.3 s and is skipped if the bubble is gone by then.
Node* UIBase::ShowBubble(bool bRight, Vec3 spos, const std::string& txt, NodeFunc func) {
  Node* ui = GetCurUI();
  Node* n = ui ? _Instantiate("bubble", ui) : nullptr;
  if (!n) return nullptr;
  n->localPosition = spos;
  n->name = "bubble";
  Node* side = n->FindChild(bRight ? "bgr" : "bgl");
  if (Node* other = n->FindChild(bRight ? "bgl" : "bgr")) other->SetActive(false);
  if (side) {
    side->SetActive(true);
    UIText* t = TextOf(side);
    RectTransform* br = RectOf(side);
    if (t && br) {
      t->text = txt;
      float pw = PreferredWidth(*t);
      float uw = static_cast<float>(uiwidth);
      RectTransform* tr = RectOf(t->node());
      if (pw > uw - 100) {
        t->wrap = true;
        if (tr) tr->sizeDelta = {uw - 200, 2 * br->sizeDelta.y};
        br->sizeDelta = {uw - 100, 140};
      } else {
        br->sizeDelta = {pw + 140, tr ? tr->sizeDelta.y : br->sizeDelta.y};
        // The text's own box grows with the bubble, so a long line is not cut at the template's width.
        if (tr) tr->sizeDelta.x = std::max(tr->sizeDelta.x, pw + 20);
      }
    }
  }
  n->localScale = {0, 0, 0};
  NodeRef ref(n);
  Tween::Scale(n, 1.0f, 0.3f).OnComplete([ref, func] {
    if (func && ref) func(ref.get());
  });
  return n;
}

void UIBase::CloseBubble() {
  if (Node* ui = GetCurUI())
    if (Node* n = ui->FindChild("bubble")) n->Destroy();
}

// The bubble starts to listen for a press 1 s after it has finished growing, so a tap made while
// it opens does not close it.
Node* UIBase::ShowBubbleClick(bool bRight, Vec3 spos, const std::string& txt, std::function<void()> endfunc) {
  return ShowBubble(bRight, spos, txt, [endfunc](Node* bubble) {
    NodeRef ref(bubble);
    AddTimeOnce(
        [ref, endfunc] {
          if (!ref) return;
          // Starts from the present pointer state, so a finger already held down does not count:
          // it must be lifted and pressed again before the bubble closes.
          auto wasDown = std::make_shared<bool>(Input::pointerDown());
          AddTime(
              [ref, endfunc, wasDown] {
                bool down = Input::pointerDown();
                bool pressed = down && !*wasDown;
                *wasDown = down;
                if (!pressed || !ref) return;
                ref->Destroy();
                if (endfunc) endfunc();
              },
              0, ref.get(), "bubbleclick");
        },
        1.0f, bubble);
  });
}

// SetHint is passed as the front callback, which ShowPOPWin calls before the dialog starts to
// grow, so the text is in place from the start. Content without a HintUI is shown as it is.
void UIBase::_ShowHintUI(int type, const std::string& str, std::function<void()> yes, std::function<void()> no,
                         std::function<void()> cl) {
  ShowPOPWin("prefabs\\hintui", [type, str, yes, no, cl](Node* content) {
    if (auto* h = content->GetComponent<HintUI>()) h->SetHint(type, str, yes, no, cl);
  });
}

void UIBase::ShowHintUI_YESNO(const std::string& str, std::function<void()> yesfunc, std::function<void()> nofunc) {
  _ShowHintUI(0, str, std::move(yesfunc), std::move(nofunc), nullptr);
}
void UIBase::ShowHintUI_YES(const std::string& str, std::function<void()> yesfunc) {
  _ShowHintUI(1, str, std::move(yesfunc), nullptr, nullptr);
}
void UIBase::ShowHintUI_YESCL(const std::string& str, std::function<void()> yesfunc, std::function<void()> clfunc) {
  _ShowHintUI(2, str, std::move(yesfunc), nullptr, std::move(clfunc));
}

}  // namespace unpark

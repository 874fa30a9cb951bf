// Curved paths, flying rewards, counting numbers and the entrance of a screen's bars.
#include <cmath>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "framework/Wallet.h"
#include "framework/ui/UIRandom.h"
#include "framework/ui/UISound.h"

namespace unpark {

// Bookkeeping for one reward flight; state, items and alive share the item's index. It is held by
// flights_ and by the landing callbacks, and finished keeps the reward from being credited twice.
struct UIBase::_Flight {
  Currency currency = Currency::Coin;
  int total = 0;
  int count = 0;
  std::vector<int> state;  // 0 flying (or waiting for its sprite), 1 landed, 2 cut short
  std::vector<NodeRef> items;
  std::vector<std::function<bool()>> alive;  // set once the item's flight has started
  std::function<void()> funcOne, funcAll;
  bool finished = false;
};

// Samples the curve at t = 1/7 to 7/7, leaving the start point out. At the first sample s, c and e
// weigh 36/49, 12/49 and 1/49.
std::vector<Vec3> UIBase::Bezier2Path(Vec3 s, Vec3 c, Vec3 e) {
  std::vector<Vec3> out;
  for (int i = 1; i <= 7; ++i) {
    float t = static_cast<float>(i) / 7.0f, u = 1 - t;
    out.push_back(s * (u * u) + c * (2 * t * u) + e * (t * t));
  }
  out.back() = e;
  return out;
}

// The cubic counterpart with 20 samples, again without the start point. Halfway, at i = 10, the
// four points weigh 1/8, 3/8, 3/8 and 1/8.
std::vector<Vec3> UIBase::Bezier3Path(Vec3 s, Vec3 c1, Vec3 c2, Vec3 e) {
  std::vector<Vec3> out;
  for (int i = 1; i <= 20; ++i) {
    float t = static_cast<float>(i) / 20.0f, u = 1 - t;
    out.push_back(s * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + e * (t * t * t));
  }
  out.back() = e;
  return out;
}

// Each layout holds 8 offsets, which is why a flight is capped at 8 items. The double modulo keeps
// negative draws in range: -1 gives 2 and picks b, while 0 picks c.
const std::vector<Vec2>& UIBase::FlyLayout(int r) {
  static const std::vector<Vec2> a = {{-70, -100}, {20, -130}, {95, -110}, {-40, -155},
                                      {50, -175},  {70, -30},  {8, -8},    {-60, 3}};
  static const std::vector<Vec2> b = {{-50, -110}, {50, -100}, {-90, -60}, {110, -40},
                                      {10, -165},  {90, -130}, {16, -16},  {-50, 15}};
  static const std::vector<Vec2> c = {{-85, -100}, {0, -150}, {95, -115}, {100, -18},
                                      {45, -55},   {-30, -65}, {10, 40},  {-70, 10}};
  int m = ((r % 3) + 3) % 3;
  return m == 1 ? a : (m == 2 ? b : c);
}

namespace {

Node* MakeCoin(UIBase* ui, Node* parent) {
  if (auto p = ui->GetPrefab("coin"))
    if (Node* n = p->Instantiate(parent)) return n;
  // Without the coin effect a plain coin image flies, so the reward still shows and lands.
  Node* n = Node::Create("coin", parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->sizeDelta = {160, 160};
  auto* img = n->AddComponent<UIImage>();
  img->sprite = "gameres/common/coins";
  img->raycastTarget = false;
  return n;
}

}  // namespace

// Called after an item's state has changed, with completed true for a landing and false for a cut.
// The whole total is credited once no item is still 0, not in shares: with 7 landed and 1 cut, the
// full amount is paid but funcAll and the sound are skipped.
void UIBase::_FlightLanded(const std::shared_ptr<_Flight>& f, bool completed) {
  if (f->finished) return;
  bool all = true, anyLost = false;
  for (int s : f->state) {
    all = all && s != 0;
    anyLost = anyLost || s == 2;
  }
  if (completed && f->funcOne) f->funcOne();
  // finished is tested again because funcOne is caller code that may have led back here and
  // settled the flight.
  if (!all || f->finished) return;
  f->finished = true;
  Wallet::Credit(f->currency, f->total);
  if (anyLost) return;  // the screen that asked for the flight is gone: only the credit stands
  if (f->currency == Currency::Coin) UISound::Play("get_coin");
  if (f->funcAll) f->funcAll();
}

// Finds items that stopped without landing and settles their flights. It walks a copy because
// callbacks run from here may start new flights and so grow flights_.
void UIBase::_FlightsCheck() {
  if (flights_.empty()) return;
  auto snapshot = flights_;
  for (auto& f : snapshot) {
    bool changed = false;
    for (size_t i = 0; i < f->state.size(); ++i) {
      if (f->state[i] != 0) continue;
      // Once a flight has started, its sequence decides; before that, as for a sock awaiting its
      // sprite, the node's existence does.
      bool gone = f->alive[i] ? !f->alive[i]() : !f->items[i];
      if (gone) {
        f->state[i] = 2;
        changed = true;
      }
    }
    if (changed) _FlightLanded(f, false);
  }
  std::erase_if(flights_, [](const auto& f) { return f->finished; });
}

namespace {

struct FlightSpec {
  Vec3 wspos, wtpos;
  float diry;
  float grow;
};

}  // namespace

// Pops the item out from wspos to a scattered spot, waits, then flies it along a curve to 160
// below wtpos. land runs only if the sequence reaches its end; the link to the node stops it when
// the node is destroyed earlier, and _FlightsCheck then records the loss.
static Sequence FlyOne(Node* n, const FlightSpec& flight, Vec2 off, std::function<void()> land) {
  n->localPosition = flight.wspos;
  n->localScale = {0, 0, 0};
  Tween::Scale(n, flight.grow, 0.5f);
  Vec3 s{flight.wspos.x + off.x, flight.wspos.y + off.y * flight.diry, 0};
  Vec3 e{flight.wtpos.x, flight.wtpos.y - 160, flight.wtpos.z};
  // Bends the path outwards on the side the item scattered to: off.x = -70 puts the control point
  // 175 left of s. The random height keeps the paths from coinciding.
  Vec3 control{s.x + 2.5f * off.x, s.y + (e.y - s.y) / 1.8f + static_cast<float>(UIRandom::Int(100)), 0};
  // Constant average speed of about 2000 units a second, measured on the straight line: 1000 units
  // take 0.5 s.
  float dur = std::hypot(e.x - s.x, e.y - s.y) / 2000.0f;
  NodeRef ref(n);
  Sequence seq;
  seq.Append(Tween::LocalMove(n, s, 0.5f))
      .AppendInterval(0.3f)
      .Append(Tween::LocalPath(n, UIBase::Bezier2Path(s, control, e), dur).SetEase(Ease::Linear))
      .AppendCallback([ref, land] {
        if (Node* m = ref.get()) m->Destroy();
        land();
      })
      .SetLink(n);
  return seq;
}

std::shared_ptr<UIBase::_Flight> UIBase::_BeginFlight(Currency c, int total, int count,
                                                      std::function<void()> funcOne,
                                                      std::function<void()> funcAll, Node* under) {
  // More than 8 items would index past the layout. Only the number shown is clamped, so a count of
  // 12 flies 8 items and still pays the full total.
  count = std::max(0, std::min(count, 8));
  if (count == 0 || !under) {
    // Nothing to show it on: the reward is still the player's.
    Wallet::Credit(c, total);
    return nullptr;
  }
  auto f = std::make_shared<_Flight>();
  f->currency = c;
  f->total = total;
  f->count = count;
  f->funcOne = std::move(funcOne);
  f->funcAll = std::move(funcAll);
  f->state.assign(static_cast<size_t>(count), 0);
  f->items.resize(static_cast<size_t>(count));
  f->alive.resize(static_cast<size_t>(count));
  // Registered while its items are still empty references, which _FlightsCheck would count as
  // lost, so the caller must fill all of them before that check runs.
  flights_.push_back(f);
  return f;
}

void UIBase::ManyCoinFly(int count, int putcoin, const std::string& name, Vec3 wspos, Vec3 wtpos, float diry,
                         std::function<void()> funcOne, std::function<void()> funcAll, Owner parent) {
  Node* under = parent ? parent.node : GetCurUI();
  auto f = _BeginFlight(Currency::Coin, putcoin, count, std::move(funcOne), std::move(funcAll), under);
  if (!f) return;
  const auto& layout = FlyLayout(UIRandom::Int(100));
  FlightSpec flight{wspos, wtpos, diry, 0.35f};
  for (int i = 0; i < f->count; ++i) {
    Node* coin = MakeCoin(this, under);
    coin->SetActive(true);
    coin->name = name;
    if (auto* anim = coin->GetComponent<Animator>()) anim->PlayAnim("zhuan");
    f->items[static_cast<size_t>(i)] = coin;
    Sequence seq = FlyOne(coin, flight, layout[static_cast<size_t>(i)], [this, f, i] {
      // Marked landed before the sequence goes inactive, so _FlightsCheck does not take a finished
      // flight for a cut one.
      f->state[static_cast<size_t>(i)] = 1;
      _FlightLanded(f, true);
    });
    f->alive[static_cast<size_t>(i)] = [seq] { return seq.IsActive(); };
  }
}

void UIBase::ManySockFly(int count, int putsock, const std::string& name, Vec3 wspos, Vec3 wtpos, float diry,
                         std::function<void()> funcOne, std::function<void()> funcAll, Owner parent) {
  Node* under = parent ? parent.node : GetCurUI();
  auto f = _BeginFlight(Currency::Sock, putsock, count, std::move(funcOne), std::move(funcAll), under);
  if (!f) return;
  const auto& layout = FlyLayout(UIRandom::Int(100));
  FlightSpec flight{wspos, wtpos, diry, 1.5f};
  for (int i = 0; i < f->count; ++i) {
    Node* sock = _Instantiate("nullimage", under);
    if (!sock) {
      sock = Node::Create(name, under);
      sock->AddComponent<RectTransform>();
    }
    sock->name = name;
    auto* img = sock->GetOrAddComponent<UIImage>();
    img->raycastTarget = false;
    if (auto* rt = sock->GetComponent<RectTransform>()) rt->sizeDelta = {48, 48};
    // Kept at scale zero so that nothing shows at the start point while the sprite loads.
    sock->localPosition = wspos;
    sock->localScale = {0, 0, 0};
    f->items[static_cast<size_t>(i)] = sock;
    NodeRef ref(sock);
    Vec2 off = layout[static_cast<size_t>(i)];
    // Each sock starts when its sprite has been looked up; a missing sprite still flies (plain).
    LoadSprite(
        "gameres/sock",
        [this, f, i, ref, flight, off](std::shared_ptr<const SpriteAsset> s) {
          Node* n = ref.get();
          // The state stays 0 here; _FlightsCheck sees the dead reference and marks the item as
          // cut.
          if (!n) return;
          if (auto* im = n->GetComponent<UIImage>(); im && s) {
            im->sprite = s->name;
            if (auto* rt = n->GetComponent<RectTransform>(); rt && s->size.x > 0) rt->sizeDelta = s->size;
          }
          Sequence seq = FlyOne(n, flight, off, [this, f, i] {
            f->state[static_cast<size_t>(i)] = 1;
            _FlightLanded(f, true);
          });
          f->alive[static_cast<size_t>(i)] = [seq] { return seq.IsActive(); };
        },
        Owner(sock));
  }
}

// Counts on the UIText of tarTra itself, or else of its "txt" child, but scales tarTra as a whole.
// The pulse ends at scale 1, so a node resting at another scale would not return to it.
void UIBase::JumpNumber(float duration, Node* tarTra, int curnum, int tarnum, const std::string& title) {
  if (!tarTra) return;
  UIText* text = tarTra->GetComponent<UIText>();
  if (!text)
    if (Node* t = tarTra->FindChild("txt")) text = t->GetComponent<UIText>();
  if (!text) return;
  CompRef<UIText> ref(text);
  // Built from both index and gen, so a later node that reuses the index does not share the id.
  std::string id = "JumpNumber_" + std::to_string(tarTra->handle().index) + "_" + std::to_string(tarTra->handle().gen);
  // A new count replaces one still running on the same text.
  Tweens::KillById(id);
  auto show = [ref, title](int v) {
    if (UIText* t = ref.get()) t->text = title + std::to_string(v);
  };
  if (duration <= 0) {
    show(tarnum);
    return;
  }
  // The running value is truncated: counting 0 to 10, 5.5 shows as 5. The callback then writes the
  // integer target itself, since a float cannot hold every int above 16777216.
  Sequence s;
  s.Append(Tween::Scale(tarTra, 1.05f, duration))
      .Join(Tween::To([show](float v) { show(static_cast<int>(v)); }, static_cast<float>(curnum),
                      static_cast<float>(tarnum), duration)
                .SetEase(Ease::Linear))
      .AppendCallback([show, tarnum] { show(tarnum); })
      .Append(Tween::Scale(tarTra, 1.0f, 0.1f))
      .SetId(id)
      .SetLink(tarTra);
}

// Moves the bars 500 units off at once, covers the UI with a fading black overlay, and after 0.2 s
// calls sfunc and slides everything back. For left and right the children move, not the
// containers, so that they can arrive one after another.
void UIBase::EnterAnim(Node* top, Node* left, Node* right, Node* bottom, Node* center, std::function<void()> sfunc,
                       std::function<void()> tfunc) {
  constexpr float kOff = 500, kDur = 0.5f;
  auto shift = [](Node* n, float dx, float dy) {
    n->localPosition = {n->localPosition.x + dx, n->localPosition.y + dy, 0};
  };
  if (top) shift(top, 0, kOff);
  if (bottom) shift(bottom, 0, -kOff);
  if (left)
    for (int i = 0; i < left->childCount(); ++i) shift(left->child(i), -kOff, 0);
  if (right)
    for (int i = 0; i < right->childCount(); ++i) shift(right->child(i), kOff, 0);

  if (Node* ui = GetCurUI())
    if (Node* overlay = _Instantiate("popwin", ui)) {
      overlay->name = "enteranim";
      Node* bg = overlay->FindChild("bg");
      if (bg)
        if (auto* rt = bg->GetComponent<RectTransform>())
          rt->sizeDelta = {static_cast<float>(uiwidth), static_cast<float>(uiheight)};
      CompRef<UIImage> img(bg ? bg->GetComponent<UIImage>() : nullptr);
      NodeRef ov(overlay);
      AddTimePr(
          [img, ov](float p) {
            if (UIImage* i = img.get()) {
              // Opaque at p = 0 and stepped down in 255ths: p = 0.5 gives 127/255. The final call
              // with exactly 1 removes the overlay.
              i->color = {0, 0, 0, std::floor((1 - p) * 255) / 255.0f};
              i->alpha = 1;
            }
            if (p >= 1)
              if (Node* o = ov.get()) o->Destroy();
          },
          0.8f, this);
    }

  // Nodes may be destroyed during the delay, so the timer holds references and skips those that
  // are gone.
  NodeRef topR(top), leftR(left), rightR(right), bottomR(bottom), centerR(center);
  AddTimeOnce(
      [=] {
        if (sfunc) sfunc();
        // Shared counters, because the completions arrive after this lambda has returned. With
        // top, bottom, three left children and center, total is 6 and the sixth completion calls
        // tfunc.
        auto finished = std::make_shared<int>(0);
        auto total = std::make_shared<int>(0);
        auto one = [finished, total, tfunc] {
          if (++*finished == *total && tfunc) tfunc();
        };
        auto back = [&](Node* n, float dx, float dy, float dur) {
          ++*total;
          // Undoes the shift relative to the current position, so sfunc must not reposition these
          // nodes or change the children of left and right. Child i takes 0.1 s longer per index:
          // 0.5 s for the first, 0.8 s for the fourth.
          Vec3 to{n->localPosition.x - dx, n->localPosition.y - dy, 0};
          Tween::LocalMove(n, to, dur).SetEase(Ease::OutBack, 2).OnComplete(one);
        };
        if (Node* t = topR.get()) back(t, 0, kOff, kDur);
        if (Node* b = bottomR.get()) back(b, 0, -kOff, kDur);
        if (Node* l = leftR.get())
          for (int i = 0; i < l->childCount(); ++i) back(l->child(i), -kOff, 0, kDur + 0.1f * static_cast<float>(i));
        if (Node* r = rightR.get())
          for (int i = 0; i < r->childCount(); ++i) back(r->child(i), kOff, 0, kDur + 0.1f * static_cast<float>(i));
        if (Node* c = centerR.get()) {
          ++*total;
          Vec3 base = c->localScale;
          Tween::Scale(c, base * 1.015f, 0.25f).SetEase(Ease::OutBack, 2);
          Tween::Scale(c, base, 0.25f).SetEase(Ease::InBack, 2).OnComplete(one);
        }
        // With nothing to move no completion will come, so tfunc is called directly.
        if (*total == 0 && tfunc) tfunc();
      },
      0.2f, this);
}

}  // namespace unpark

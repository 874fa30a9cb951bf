// Owner-bound loads, the base templates and sprites.
#include <cmath>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "framework/ui/SpriteLookup.h"

namespace unpark {
namespace {

// Loads prefabs and sprites on behalf of owner nodes and turns templates into nodes. LoadBase
// requests the shared templates and files each under the last step of its path, so "eff/coin/coin"
// becomes "coin"; _Instantiate looks there first. Queued loads wait with their owner and frame
// number until Update runs them in a later frame. A sprite comes from the current atlas lookup if
// that lists the path, and otherwise from a plain asset load.
std::string LastStep(const std::string& path) {
  auto at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

const std::vector<std::string>& BasePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p = {"prefabs/upicon",    "prefabs/bubble",    "prefabs/popwin", "prefabs/movewin",
                                  "eff/coin/coin",     "prefabs/timeloop",  "eff/win/wineff", "prefabs/nullimage",
                                  "prefabs/hinttxt",   "prefabs/finger",    "prefabs/gameui", "prefabs/audio"};
    for (int i = 1; i <= 24; ++i) p.push_back("eff/facetest/face_" + std::to_string(i));
    return p;
  }();
  return paths;
}

// Screen pixels over the scale factor, rounded up; the small allowance keeps 1080.0001 at 1080.
int UIUnits(float px, float scale) { return static_cast<int>(std::ceil(px / scale - 1e-3f)); }

}  // namespace

// Window and bubble sizes are computed from these stored values, so they stay at the old screen
// size until this runs again.
void UIBase::UpdateScreenMetrics() {
  scaleFactor = Canvas::ScaleFactor();
  uiwidth = UIUnits(static_cast<float>(Screen::width()), scaleFactor);
  uiheight = UIUnits(static_cast<float>(Screen::height()), scaleFactor);
}

void UIBase::LoadBase(std::function<void()> func) {
  const auto& paths = BasePaths();
  auto done = std::make_shared<size_t>(0);
  // 12 named paths and 24 faces make 36. The total is fixed before the first request, so a load
  // that answers at once cannot pass for the last one.
  size_t pending = paths.size();
  for (const auto& path : paths) {
    // Two paths with the same last step would overwrite each other in the map.
    std::string key = LastStep(path);
    LoadAsync<Prefab>(path, [this, key, done, pending, func](std::shared_ptr<const Prefab> p) {
      if (p) _mPrefab[key] = std::move(p);
      // A failed load counts too, so func runs after every answer is in, even if some templates
      // are missing.
      if (++*done == pending && func) func();
    });
  }
  UpdateScreenMetrics();
  bannerHeight = 175;
}

std::shared_ptr<const Prefab> UIBase::GetPrefab(const std::string& key) const {
  auto it = _mPrefab.find(key);
  return it == _mPrefab.end() ? nullptr : it->second;
}

// The fallback looks under "prefabs/" alone, so a key that LoadBase took from "eff/" is not read
// from its own folder there.
Node* UIBase::_Instantiate(const std::string& key, Node* parent) const {
  auto p = GetPrefab(key);
  if (!p) {
    // The base set may not be loaded (tools, tests): read the template directly.
    auto direct = AssetKind<Prefab>::Load("prefabs/" + key);
    if (!direct) {
      Log::Error("UIBase: no template \"" + key + "\"");
      return nullptr;
    }
    return direct->Instantiate(parent);
  }
  return p->Instantiate(parent);
}

// An unset owner means the UIBase node itself, while a gone owner drops the load.
void UIBase::_QueueLoad(Owner mono, std::function<void()> run) {
  if (mono.gone) return;
  Node* owner = mono ? mono.node : node();
  loads_.push_back({NodeRef(owner), Time::frameCount(), std::move(run)});
}

void UIBase::_RunLoads() {
  if (loads_.empty()) return;
  int64_t now = Time::frameCount();
  std::vector<_Load> ready, later;
  // A load queued in frame 10 runs in frame 11 at the earliest. The lists are split before
  // anything runs, so a load that queues another adds to loads_ and not to the list being walked.
  for (auto& l : loads_) (l.frame < now ? ready : later).push_back(std::move(l));
  loads_ = std::move(later);
  for (auto& l : ready) {
    Node* owner = l.owner.get();
    // A closed or hidden owner drops its loads for good.
    if (!owner || !owner->activeInHierarchy()) continue;
    l.run();
  }
}

void UIBase::Update(float) {
  _RunLoads();
  _RunWatches();
  _FlightsCheck();
}

void UIBase::LoadSprite(const std::string& path, std::function<void(std::shared_ptr<const SpriteAsset>)> func,
                        Owner mono, const std::string& /*atlasName*/) {
  SpriteLookup* lookup = SpriteLookup::Current();
  if (!lookup || !lookup->InAtlas(path)) {
    LoadAsync<SpriteAsset>(path, std::move(func), mono);
    return;
  }
  NodeRef owner(mono ? mono.node : node());
  if (mono.gone) return;
  lookup->Load(path, [this, path, func, owner](std::shared_ptr<const SpriteAsset> s) {
    // The owner may be destroyed before the atlas answers; func is then not called.
    if (!owner) return;
    if (s) {
      if (func) func(s);
      return;
    }
    // The atlas listed the path but delivered nothing, so the plain load gets a try with the same
    // func and owner.
    Log::Error("LoadSprite Failed: " + path);
    LoadAsync<SpriteAsset>(path, func, Owner(owner));
  });
}

void UIBase::LoadSprite(const std::string& path, UIImage* im, std::function<void(UIImage*)> func) {
  if (!im || !im->node()) return;
  CompRef<UIImage> ref(im);
  LoadSprite(
      path,
      [ref, func](std::shared_ptr<const SpriteAsset> s) {
        UIImage* img = ref.get();
        if (!img || !s) return;
        img->sprite = s->name;
        // The image takes the sprite's size only if both sides are positive; otherwise it keeps
        // its own.
        if (auto* rt = img->node()->GetComponent<RectTransform>(); rt && s->size.x > 0 && s->size.y > 0)
          rt->sizeDelta = s->size;
        if (func) func(img);
      },
      Owner(im->node()));
}

// Returns the node at once, without a parent and before its sprite has arrived. func runs once the
// sprite is set, and not at all if the load fails.
Node* UIBase::CreateSprite(const std::string& path, NodeFunc func, bool raycastTarget) {
  Node* n = _Instantiate("nullimage", nullptr);
  if (!n) return nullptr;
  UIImage* img = n->GetOrAddComponent<UIImage>();
  img->raycastTarget = raycastTarget;
  LoadSprite(path, img, [func](UIImage* im) {
    if (func) func(im->node());
  });
  return n;
}

}  // namespace unpark

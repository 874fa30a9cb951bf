/*
 * Builds the rows of pieces along a lot's four sides and the ground plane beneath them.
 * InitScenery requests the skin's parts through AddSData, which measures each loaded model and
 * files it in mSData; each answer lowers pending_, and the one that brings it to zero starts
 * _InitScenery. For each side, RestrictedFill then picks pieces by their measures and
 * PiecePosition turns the running length into coordinates. Both are static and take sizes, lot and
 * random source as arguments, so they work without a live component. Parts named for spinning are
 * handed to Rotate, which turns them from then on.
 */
#include "traffic/Scenery.h"

#include <algorithm>
#include <cmath>

#include "board/GameModel.h"
#include "engine/Effects.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/anim/Animator.h"
#include "engine/model/ModelCache.h"
#include "engine/model/ModelTemplate.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {

const char* const kSides[] = {"top", "bottom", "left", "right"};

// Accepts both kinds of slash; a path with neither comes back whole.
// "model/scenery/scenery2013/top/s0" gives "s0", so its key in mSData becomes "2013_top_s0".
std::string LastPart(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Nodes named "rotate" in a piece spin (windmills, carousels, fountain jets).
void AddSpinners(Node* n) {
  // The GetComponent check keeps a node that already carries a Rotate from getting a second one.
  if (n->name == "rotate" && !n->GetComponent<Rotate>()) n->AddComponent<Rotate>();
  for (int i = 0; i < n->childCount(); ++i) AddSpinners(n->child(i));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Scenery::PartPaths(int32_t skinId) {
  const std::string base = "model/scenery/scenery" + std::to_string(skinId);
  return {{"top", base + "/top/s0"},
          {"bottom", base + "/bottom/s0"},
          {"left", base + "/left/s0"},
          {"right", base + "/right/s0"},
          {"ground", base + "/ground/ground"}};
}

std::vector<std::string> Scenery::ExtraEffects(int32_t skinId) {
  if (skinId == 2002 || skinId == 2030) return {"eff/snow/snow"};
  if (skinId == 2013) return {"eff/flower/flower"};
  return {};
}

// For W = 10 and H = 12 the lengths are 10, 19, 30 and 18: the left side takes 30 because 2 * 12
// falls below that minimum. Other types, "ground" included, give 0.
float Scenery::SideLength(const std::string& type, int32_t W, int32_t H) {
  if (type == "top") return float(W);
  if (type == "bottom") return float(W + 9);
  if (type == "left") return float(std::max(2 * H, 30));
  if (type == "right") return float(H + 6);
  return 0;
}

void Scenery::InitScenery(int32_t skinId, int32_t W, int32_t H) {
  skin = skinId;
  lotW = W;
  lotH = H;
  laidOut = false;
  auto parts = PartPaths(skinId);
  // The full count must stand before the first request, because AddSData calls back at once for a
  // stored key. Counting up inside the loop could reach zero early and lay out a partial town.
  // skin is set first for a like reason: AddSData builds its key from it.
  pending_ = static_cast<int>(parts.size());
  CompRef<Scenery> self(this);
  for (const auto& [type, path] : parts)
    AddSData(type, path, [self] {
      Scenery* s = self.get();
      if (s && --s->pending_ == 0) s->_InitScenery();
    });
  for (const std::string& eff : ExtraEffects(skinId))
    if (Node* e = Effects::SpawnLocal(eff, node(), 0))
      if (auto* a = e->GetComponent<Animator>()) a->PlayAnim("fall");
}

void Scenery::AddSData(const std::string& type, const std::string& path, std::function<void()> func) {
  std::string key = std::to_string(skin) + "_" + type + "_" + LastPart(path);
  // Only successful loads are stored, so a part that was missing is requested again on the next
  // call.
  if (mSData.count(key)) {
    // Already stored: the caller still hears back, so a layout waiting on it goes ahead.
    if (func) func();
    return;
  }
  CompRef<Scenery> self(this);
  // Copied now so that a late answer is filed under the skin it was requested for, even if skin
  // has changed meanwhile.
  int32_t skinId = skin;
  UIBase::Ins()->template LoadAsync<Prefab>(
      path,
      [self, skinId, type, key, path, func](std::shared_ptr<const Prefab> p) {
        Scenery* s = self.get();
        if (!s) return;
        if (!p || !p->model) {
          // A missing part leaves its side bare; the rest of the town is still laid out.
          Log::Error("Scenery: missing " + path);
        } else {
          SceneryData d;
          d.skinId = skinId;
          d.type = type;
          d.key = key;
          d.pre = p->model;
          for (const ModelNodeDef& c : p->model->root.children)
            if (c.name == "bg") {
              // The footprint is measured along the world axes, so a model turned a quarter swaps
              // its "bg" scales. A root heading of -90 becomes 270, which is not upright: scales x
              // = 2, z = 1 then give width 10 and height 20.
              int heading = static_cast<int>(std::lround(p->model->root.rot.y)) % 360;
              if (heading < 0) heading += 360;
              bool upright = heading == 0 || heading == 180;
              d.width = (upright ? c.scale.x : c.scale.z) * 10;
              d.height = (upright ? c.scale.z : c.scale.x) * 10;
              break;
            }
          s->mSData[key] = std::move(d);
        }
        if (func) func();
      },
      Owner(node()));
}

// Results follow the map's key order, so repeated calls on an unchanged mSData give the same
// indices. The pointers refer to entries inside the map and hold only while those entries exist.
std::vector<const Scenery::SceneryData*> Scenery::FindCurSceneryWithType(int32_t skinId,
                                                                         const std::string& type) const {
  std::vector<const SceneryData*> out;
  for (const auto& [key, d] : mSData)
    if (d.skinId == skinId && d.type == type) out.push_back(&d);
  return out;
}

Scenery::SideFill Scenery::RestrictedFill(const std::vector<float>& sizes, float length, bool rightSide,
                                          const std::function<int(int)>& random) {
  SideFill best;
  best.length = length;
  if (sizes.empty()) return best;
  const int n = static_cast<int>(sizes.size());
  bool haveBest = false;
  auto keep = [&](const SideFill& f) {
    // A later attempt with the same total replaces an earlier one.
    if (!haveBest || f.total >= best.total) best = f;
    haveBest = true;
  };
  // Each attempt starts with a full pool and draws without replacement; repeats begin only once
  // every piece has been used. With length 10 and sizes 4 and 5, both fit, the total is 9, and 10
  // <= 9 + 1 ends the search at once.
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::vector<int> pool(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pool[static_cast<size_t>(i)] = i;
    SideFill f;
    f.length = length;
    bool ended = false;
    for (int pick = 0; pick < 10 && !ended; ++pick) {
      int idx;
      if (!pool.empty()) {
        size_t at = static_cast<size_t>(random(static_cast<int>(pool.size())));
        idx = pool[at];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        idx = random(n);
      }
      float size = sizes[static_cast<size_t>(idx)];
      if (f.total + size <= length) {
        f.pieces.push_back(idx);
        f.total += size;
        if (length <= f.total + 1) return f;
      } else {
        // An overshooting piece ends the attempt either way. Dropping it on the right keeps total
        // within length, so the gap PiecePosition derives there is never negative.
        if (!rightSide) {
          f.pieces.push_back(idx);
          f.total += size;
        }
        ended = true;
      }
    }
    // An attempt that ran out of picks short of the length is kept too: placing the best partial
    // row beats leaving the side bare.
    keep(f);
  }
  return best;
}

Scenery::SideFill Scenery::_RestrictedRandomScenerys(const std::string& type) const {
  auto parts = FindCurSceneryWithType(skin, type);
  std::vector<float> sizes;
  bool across = type == "top" || type == "bottom";
  for (const SceneryData* d : parts) sizes.push_back(across ? d->width : d->height);
  return RestrictedFill(sizes, SideLength(type, lotW, lotH), type == "right",
                        [](int n) { return GameModel::RandomInt(0, n); });
}

Vec3 Scenery::PiecePosition(const std::string& type, int32_t W, int32_t H, int i, float before, float w, float h,
                            const SideFill& fill) {
  // The lot is centred on the origin and pieces stand 3 units off its edge. For H = 12, a top
  // piece of h = 6 has its centre at z = 6 + 3 + 3 = 12 and its near edge at 9.
  const float hw = W / 2.0f, hh = H / 2.0f;
  if (type == "top") return {before + w / 2 - hw + 3, 0, hh + h / 2 + 3};
  if (type == "bottom") return {i == 0 ? 0 : before + w / 2 - hw - 3, 0, -hh - h / 2 - 3};
  if (type == "left") return {-hw - 3 - w / 2, 0, before + h / 2 - hh - 3};
  // right: the pieces spread evenly over the side's length
  float g = (fill.length - fill.total) / float(fill.pieces.size() + 1);
  // With H = 10, length 16 and pieces of 4 and 6, the gap is (16 - 10) / 3 = 2. Centres fall at z
  // = 4 and -3, leaving 2 units before, between and after the pieces.
  return {hw + 3 + w / 2, 0, hh + 3 - h / 2 - g * float(i + 1) - before};
}

void Scenery::_InitScenery() {
  laidOut = true;
  for (const char* type : kSides) {
    SideFill fill = _RestrictedRandomScenerys(type);
    // Must be the same list the fill was drawn from, since fill.pieces holds positions in it;
    // nothing changes mSData between the two calls.
    auto parts = FindCurSceneryWithType(skin, type);
    bool across = std::string(type) == "top" || std::string(type) == "bottom";
    float before = 0;
    for (size_t i = 0; i < fill.pieces.size(); ++i) {
      const SceneryData* d = parts[static_cast<size_t>(fill.pieces[i])];
      Node* n = ModelCache::Instantiate(*d->pre, node());
      if (!n) continue;
      // The "bg" child served as the measure of the footprint at load and is hidden in the placed
      // piece.
      if (Node* bg = n->FindChild("bg")) bg->SetActive(false);
      n->localPosition = PiecePosition(type, lotW, lotH, static_cast<int>(i), before, d->width, d->height, fill);
      AddSpinners(n);
      before += across ? d->width : d->height;
    }
  }
  // Only the first stored ground is used, stretched with the lot: 10 columns give an x scale of 10
  // / 10 * 2 + 10 = 12.
  auto grounds = FindCurSceneryWithType(skin, "ground");
  if (!grounds.empty())
    if (Node* g = ModelCache::Instantiate(*grounds.front()->pre, node()))
      g->localScale = {lotW / 10.0f * 2 + 10, 1, lotH / 10.0f * 2 + 10};
}

// Starting from the node's own angles keeps its tilt and heading. Update writes all three angles
// back from this copy, so a turn applied to the node elsewhere is overwritten at the next update.
void Rotate::Start() { angle = node()->localEulerAngles(); }

void Rotate::Update(float dt) {
  angle.y += 100 * dt;
  node()->SetLocalEulerAngles(angle);
}

}  // namespace unpark

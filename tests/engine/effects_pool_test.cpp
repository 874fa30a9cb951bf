/*
 * Checks that expired effects are kept as spare trees and handed out again by later spawns without
 * anyone noticing. An effect is spawned from a JSON model, its countdown runs out during the
 * frames, and its tree goes to the pool if its shape is unchanged, or is freed if not. The tests
 * follow this through the spare count, the number of live nodes and handles, which must stop
 * resolving once an effect has gone. Frames(n) steps 1/60 s each, so a lifetime of 0.25 s ends
 * after about 15 frames.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/EffectPool.h"
#include "engine/Effects.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/model/MeshRenderer.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

// A flash with two sparks; the clip moves one spark and switches the other off halfway.
constexpr const char* kHit = R"({"lifetime": 0.25, "children": [
  {"name": "flash", "pos": [0, 0.5, 0], "mesh": {"shape": "sphere", "color": "#fff6b0dd", "shadow": false}},
  {"name": "spark", "pos": [0.3, 0.6, 0], "rot": [45, 10, 0], "scale": 0.5, "mesh": {"shape": "box"},
   "children": [{"name": "tip", "active": false, "mesh": {"shape": "cone", "material": "mat/glow"}}]}],
  "clips": {"play": {"length": 0.2, "tracks": [
    {"path": "spark", "prop": "pos", "keys": [[0, 0.3, 0.6, 0], [0.2, 1, 2, 3]]},
    {"path": "flash", "prop": "active", "keys": [[0, 1], [0.1, 0]]}]}}})";

size_t Spares() { return World::Current().Get<EffectPool>().spareCount(); }

// Everything a player or a caller can see of a tree, handles aside.
std::string Describe(const Node* n) {
  // Two trees count as equal when these texts match. Floats are printed with the stream's default
  // six digits, so tinier differences do not show.
  std::ostringstream o;
  o << n->name << " p" << n->localPosition.x << "," << n->localPosition.y << "," << n->localPosition.z << " q"
    << n->localRotation.x << "," << n->localRotation.y << "," << n->localRotation.z << "," << n->localRotation.w
    << " s" << n->localScale.x << "," << n->localScale.y << "," << n->localScale.z << " a" << n->activeSelf()
    << " d" << n->destroyed() << " b" << n->behaviourCount() << " w" << n->position().x << "," << n->position().y;
  // Components are written in their order, so a missing, extra or reordered one changes the text
  // too.
  for (const auto& c : n->components()) {
    o << " [" << c->TypeName();
    if (auto* m = dynamic_cast<const MeshRenderer*>(c.get()))
      o << " " << PrimitiveKindName(m->kind) << " " << m->size.x << " " << m->color.r << "," << m->color.a << " "
        << m->material << "|" << m->overlayMaterial << " " << m->visible << m->castShadow;
    if (auto* a = dynamic_cast<const Animator*>(c.get()))
      o << " " << a->current() << " t" << a->time() << " " << a->IsPlaying() << a->resting();
    if (auto* d = dynamic_cast<const DestroyAfter*>(c.get())) o << " " << d->seconds();
    o << "]";
  }
  o << " {";
  for (int i = 0; i < n->childCount(); ++i) o << Describe(n->child(i)) << ";";
  return o.str() + "}";
}

using EffectsPoolTest = AssetWorldTest;

// A spawn that takes an expired tree back gets what a fresh spawn gets, whatever the last user did
// to the tree, and handles to the old effect stay dead.
TEST_F(EffectsPoolTest, RevivedTreeIsTheFreshOne) {
  Write("eff/hit/hit.json", kHit);
  Node* lot = Node::Create("lot");
  lot->localPosition = {5, 0, 0};
  // Counted before the spawns: the same number after expiry shows that spare trees are not counted
  // as live nodes.
  const size_t live = Node::LiveCount();
  Node* used = Effects::Spawn("eff/hit/hit", {1, 2, 3}, lot);
  Node* untouched = Effects::Spawn("eff/hit/hit", {1, 2, 3}, lot);
  // Taken before any frame runs, while the clip and the countdown are still at their start.
  const std::string fresh = Describe(untouched);
  Frames(3);
  // These edits change values at every level but leave the nodes and components as built, so the
  // tree may still be pooled.
  used->name = "renamed";
  used->localScale = {2, 2, 2};
  Node* spark = used->FindChild("spark");
  spark->SetActive(false);
  spark->child(0)->SetActive(true);
  spark->child(0)->localPosition = {9, 9, 9};
  spark->GetComponent<MeshRenderer>()->overlayMaterial = "mat/freeze";
  spark->GetComponent<MeshRenderer>()->color.r = 0.1f;
  used->GetComponent<Animator>()->PlayAnim("play", -1, true);
  const Handle old[] = {used->handle(), spark->handle(), untouched->handle()};
  Frames(20);
  EXPECT_EQ(Spares(), 2u);
  EXPECT_EQ(Node::LiveCount(), live);

  Node* a = Effects::Spawn("eff/hit/hit", {1, 2, 3}, lot);
  Node* b = Effects::Spawn("eff/hit/hit", {1, 2, 3}, lot);
  EXPECT_EQ(Spares(), 0u);
  EXPECT_EQ(Describe(a), fresh);
  EXPECT_EQ(Describe(b), fresh);
  // The nodes are in use again, yet a handle from their earlier life must not reach the new
  // effect.
  for (Handle h : old) EXPECT_EQ(Node::FromHandle(h), nullptr);
  EXPECT_EQ(Node::FromHandle(a->handle()), a);
  EXPECT_EQ(Node::FromHandle(a->FindChild("spark")->child(0)->handle()), a->FindChild("spark")->child(0));

  // It plays and expires as the first ones did.
  Frames(14);
  // 14 frames are about 0.23 s: past the 0.2 s clip, so the flash is off and the spark is on its
  // last key, but short of the 0.25 s lifetime.
  EXPECT_FALSE(a->FindChild("flash")->activeSelf());
  EXPECT_FALSE(a->GetComponent<Animator>()->IsPlaying());
  EXPECT_NEAR(a->FindChild("spark")->localPosition.z, 3, 1e-5);
  Handle h = a->handle();
  Frames(10);
  EXPECT_EQ(Node::FromHandle(h), nullptr);
  EXPECT_EQ(Node::LiveCount(), live);
}

// Only a tree still shaped as its model built it comes back; any other goes as before.
TEST_F(EffectsPoolTest, ChangedTreesAreFreed) {
  Write("eff/hit/hit.json", kHit);
  Frames(1);
  Node* keeper = Node::Create("keeper");
  const size_t live = Node::LiveCount();
  struct Case {
    const char* what;
    void (*change)(Node* fx, Node* keeper);
  } cases[] = {
      {"child added", [](Node* fx, Node*) { Node::Create("extra", fx->FindChild("flash")); }},
      {"child moved out", [](Node* fx, Node* keeper) { fx->FindChild("spark")->child(0)->SetParent(keeper); }},
      {"component added", [](Node* fx, Node*) { fx->FindChild("flash")->AddComponent<MeshRenderer>(); }},
      {"component on the root", [](Node* fx, Node*) { fx->AddComponent<MeshRenderer>(); }},
      {"foreign child swapped in",
       [](Node* fx, Node*) {
         // The new child has the same name, place and component type as the old one, so comparing
         // names and counts would not tell them apart.
         Node* spark = fx->FindChild("spark");
         spark->child(0)->Destroy();
         Node::Create("tip", spark)->AddComponent<MeshRenderer>();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The change is made right after the spawn, and the 20 frames that follow (0.33 s) outlast the
    // effect.
    c.change(Effects::Spawn("eff/hit/hit", {}, nullptr), keeper);
    Frames(20);
    EXPECT_EQ(Spares(), 0u);
    // One case leaves a child under the keeper; it has to go, and a frame has to pass, before the
    // live count can match.
    keeper->DestroyChildren();
    Frames(1);
    EXPECT_EQ(Node::LiveCount(), live);
  }
}

// Trees that go with their parent, or are revived under a parent already destroyed, are freed with it;
// a burst of expiries keeps at most the cap.
TEST_F(EffectsPoolTest, DestroyedParentsTakeTheirEffectsAndTheSparesAreCapped) {
  Write("eff/hit/hit.json", kHit);
  Frames(1);
  const size_t live = Node::LiveCount();
  Node* parent = Node::Create("car");
  // A time of 0 means no countdown, so this effect can go only with its parent.
  Effects::Spawn("eff/hit/hit", {}, parent, 0);
  parent->Destroy();
  Frames(1);
  EXPECT_EQ(Spares(), 0u);
  EXPECT_EQ(Node::LiveCount(), live);

  Effects::Spawn("eff/hit/hit", {}, nullptr);
  Frames(20);
  ASSERT_EQ(Spares(), 1u);
  Node* gone = Node::Create("gone");
  gone->Destroy();
  // The destroyed parent stays in memory until the frame ends, so it can still be passed here. The
  // spare is revived under it, counts as destroyed at once along with its children, and is freed
  // instead of going back to the pool.
  Node* fx = Effects::Spawn("eff/hit/hit", {}, gone);
  EXPECT_TRUE(fx->destroyed());
  EXPECT_EQ(Node::FromHandle(fx->FindChild("spark")->handle()), nullptr);
  Frames(1);
  EXPECT_EQ(Spares(), 0u);
  EXPECT_EQ(Node::LiveCount(), live);

  // All of these expire in the same frame; the five above the cap are freed.
  for (size_t i = 0; i < SpareTrees::kMax + 5; ++i) Effects::Spawn("eff/hit/hit", {}, nullptr);
  Frames(20);
  EXPECT_EQ(Spares(), SpareTrees::kMax);
  EXPECT_EQ(Node::LiveCount(), live);
}

TEST_F(EffectsPoolTest, ClearedModelCacheGivesTheNewFile) {
  Write("eff/hit/hit.json", R"({"lifetime": 0.1, "children": [{"name": "a"}]})");
  Effects::Spawn("eff/hit/hit", {}, nullptr);
  Frames(10);
  ASSERT_EQ(Spares(), 1u);
  // The spare was built from the old file with child a. Once the cache is cleared it must not be
  // used, even though the effect's name is the same.
  ModelCache::Clear();
  Write("eff/hit/hit.json", R"({"lifetime": 0.1, "children": [{"name": "b"}]})");
  Node* fx = Effects::Spawn("eff/hit/hit", {}, nullptr);
  EXPECT_NE(fx->FindChild("b"), nullptr);
  EXPECT_EQ(fx->FindChild("a"), nullptr);
}

// Countdowns that went away in between leave the others' time as it was. Steps of 1/32 s keep the
// sums exact.
TEST_F(EffectsPoolTest, CountdownsKeepTheirTimeWhenOthersGo) {
  constexpr float kStep = 1.0f / 32;
  Write("eff/hit/hit.json", kHit);
  Node* fx[4];
  // The lifetimes are 0.25, 0.5, 0.75 and 1 s; removing the first and third leaves gaps around the
  // two that stay.
  for (int i = 0; i < 4; ++i) fx[i] = Effects::Spawn("eff/hit/hit", {}, nullptr, 0.25f * float(i + 1));
  Frame(kStep);
  fx[0]->Destroy();
  fx[2]->Destroy();
  Frame(kStep);
  Frame(kStep);
  // Three steps of 1/32 s leave exactly 0.40625 of 0.5 s, so the values can be compared without a
  // tolerance.
  EXPECT_EQ(fx[1]->GetComponent<DestroyAfter>()->seconds(), 0.5f - 3 * kStep);
  EXPECT_EQ(fx[3]->GetComponent<DestroyAfter>()->seconds(), 1.0f - 3 * kStep);
  Node* copy = fx[3]->Instantiate(nullptr);
  EXPECT_EQ(copy->GetComponent<DestroyAfter>()->seconds(), 1.0f - 3 * kStep);
  Handle h1 = fx[1]->handle(), h3 = fx[3]->handle();
  // With the three before, this makes 16 steps or 0.5 s: the second effect ends exactly here,
  // while the fourth has half its time left.
  for (int i = 0; i < 13; ++i) Frame(kStep);
  EXPECT_EQ(Node::FromHandle(h1), nullptr);
  EXPECT_NE(Node::FromHandle(h3), nullptr);
}

}  // namespace
}  // namespace unpark::test

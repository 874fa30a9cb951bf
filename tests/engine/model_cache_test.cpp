/*
 * Writes small JSON models into a temporary asset root and checks what the model cache builds from
 * them. A first request parses the file into a cached model, and each Instantiate then makes
 * separate nodes with their meshes and, where the file has clips, an animator. The later tests
 * cover the failing side: bad JSON, bad members, absent files and names that leave the root give
 * null and one logged error each, with nothing cached for a malformed file.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/model/MeshRenderer.h"
#include "engine/model/ModelCache.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

// Two nested nodes share the name car, so the path car/car in the clip has to be resolved level by
// level and not by the first matching name.
constexpr const char* kCar = R"({
  "name": "car2_2",
  "children": [
    { "name": "car", "children": [
      { "name": "car", "pos": [0, 0.3, 0], "rot": [0, 90, 0], "scale": 2,
        "mesh": { "shape": "box", "size": [1, 0.6, 2], "color": "#ff8000", "material": "paint", "shadow": false } } ] },
    { "name": "top", "pos": [0, 1.2, 0] },
    { "name": "tail", "pos": [0, 0.2, -1], "active": false }
  ],
  "clips": { "collider90": { "length": 0.2, "tracks": [ { "path": "car/car", "prop": "rot", "keys": [[0, 0, 90, 0], [0.2, 0, 90, 10]] } ] } }
})";

using ModelCacheTest = AssetWorldTest;

TEST_F(ModelCacheTest, InstantiatesTheNodeTreeWithMeshesAndAnAnimatorAndParsesOnce) {
  Write("model/car/car2_2.json", kCar);
  Node* parent = Node::Create("piece");
  // Backslashes are used here and forward slashes below; IsCached finding the model under the
  // second spelling shows that both lead to one entry.
  Node* m = ModelCache::Instantiate("model\\car\\car2_2", parent);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "car2_2");
  EXPECT_EQ(m->parent(), parent);
  Node* body = m->Find("car/car");
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->localPosition.y, 0.3f, 1e-6);
  EXPECT_NEAR(body->localEulerAngles().y, 90.0f, 1e-3);
  // A single number for scale applies to the three axes.
  EXPECT_EQ(body->localScale, Vec3(2, 2, 2));
  auto* mesh = body->GetComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->kind, PrimitiveKind::Box);
  EXPECT_EQ(mesh->size, Vec3(1, 0.6f, 2));
  // The green part of #ff8000 is hex 80, which is 128, so the channel becomes 128 / 255, about
  // 0.502.
  EXPECT_NEAR(mesh->color.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(mesh->material, "paint");
  EXPECT_FALSE(mesh->castShadow);
  EXPECT_NE(m->FindDeep("top"), nullptr);
  EXPECT_FALSE(m->FindDeep("tail")->activeSelf());
  ASSERT_NE(m->GetComponent<Animator>(), nullptr);
  EXPECT_TRUE(m->GetComponent<Animator>()->HasClip("collider90"));

  // Parsed once: a later change on disk does not reach new instances of the cached model.
  Write("model/car/car2_2.json", R"({"name": "changed"})");
  EXPECT_TRUE(ModelCache::IsCached("model/car/car2_2"));
  Node* again = ModelCache::Instantiate("model/car/car2_2", parent);
  // The old name proves the cached model was used, and the different body pointer proves the nodes
  // were still built anew.
  EXPECT_EQ(again->name, "car2_2");
  EXPECT_NE(again->Find("car/car"), body);

  // A copy of an instance keeps its meshes and its animator, and the copy animates its own nodes.
  Node* copy = m->Instantiate(parent);
  ASSERT_NE(copy->Find("car/car")->GetComponent<MeshRenderer>(), nullptr);
  auto* anim = copy->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  anim->PlayAnim("collider90");
  // 0.2 is the clip's full length, so the pose is the last key, (0, 90, 10). The source's body
  // staying at z = 0 shows that the copied animator resolves its track paths under the copy.
  anim->Advance(0.2f);
  EXPECT_NEAR(copy->Find("car/car")->localEulerAngles().z, 10.0f, 1e-3);
  EXPECT_NEAR(body->localEulerAngles().z, 0.0f, 1e-3);
}

TEST_F(ModelCacheTest, AnEffectsPlayClipStartsWithItAndOtherClipsWaitToBeAsked) {
  Write("eff/puff/puff.json", R"({"children": [{"name": "ball"}],
    "clips": {"play": {"length": 0.5, "tracks": [{"path": "ball", "prop": "scale", "keys": [[0, 0, 0, 0], [0.5, 2, 2, 2]]}]}}})");
  Node* puff = ModelCache::Instantiate("eff/puff/puff");
  ASSERT_NE(puff, nullptr);
  auto* anim = puff->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->IsPlaying("play"));
  EXPECT_EQ(puff->Find("ball")->localScale, Vec3(0, 0, 0));  // posed at its first key at once
  // Advancing by the whole length of 0.5 lands on the last key, scale 2.
  anim->Advance(0.5f);
  EXPECT_EQ(puff->Find("ball")->localScale, Vec3(2, 2, 2));

  Write("model/car/car2_2.json", kCar);
  // The car's one clip is named collider90, so nothing starts by itself.
  EXPECT_FALSE(ModelCache::Instantiate("model/car/car2_2")->GetComponent<Animator>()->IsPlaying());
}

TEST_F(ModelCacheTest, RootTakesTheAssetNameWhenTheFileGivesNone) {
  Write("model/role/role4001.json", R"({"children": [{"name": "top"}]})");
  Node* m = ModelCache::Instantiate("model/role/role4001");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "role4001");
  // No clips in the file means no animator is added.
  EXPECT_EQ(m->GetComponent<Animator>(), nullptr);
}

TEST_F(ModelCacheTest, MalformedFilesNameTheFileAndTheMember) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"{\n  \"name\": \"x\",\n  \"children\": [ }", "line 3, column"},
      {R"({"children": [{"name": "a"}, {"mesh": {"shape": "box", "size": [1, 2]}}]})", "children[1].mesh.size"},
      {R"({"children": [{"mesh": {"shape": "pyramid"}}]})", "children[0].mesh.shape"},
      {R"({"chlidren": []})", "chlidren: unknown member"},
      {R"({"children": [{"mesh": {"shape": "box", "color": "#12345"}}]})", "children[0].mesh.color"},
      {R"({"pos": [0, "1", 0]})", "pos: expected an array of 3 numbers"},
      {R"({"clips": {"open": {"tracks": [{"path": "Bone", "prop": "pos", "keys": [[0.5, 0, 0, 0], [0.2, 0, 0, 1]]}]}}})",
       "clips.open.tracks[0].keys[1]"},
      {R"({"clips": {"open": {"tracks": [{"path": "Bone", "prop": "colour", "keys": [[0, 1]]}]}}})",
       "clips.open.tracks[0].prop"},
      {R"({"clips": {"blink": {"tracks": [{"prop": "active", "keys": [[0, "yes"]]}]}}})",
       "clips.blink.tracks[0].keys[0][1]"},
      {R"([1, 2])", "(top): expected an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases share one asset name, so an entry left by an earlier case would keep the new text
    // from being read.
    ModelCache::Clear();
    std::string file = Write("model/bad.json", c.text);
    LogCapture log;
    EXPECT_EQ(ModelCache::Instantiate("model/bad"), nullptr);
    // One error per bad file: parsing must not go on to report follow-up problems.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(file), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(c.where), std::string::npos) << log.errors[0];
    // A failure is not remembered, so a later request reads the file again.
    EXPECT_FALSE(ModelCache::IsCached("model/bad"));
  }
}

TEST_F(ModelCacheTest, MissingOrEscapingNamesLogAndGiveNothing) {
  LogCapture log;
  EXPECT_EQ(ModelCache::Instantiate("model/car/nope"), nullptr);
  EXPECT_TRUE(log.HasError("model/car/nope"));
  // The name climbs out of the asset root and is refused with its own log line, which makes two
  // errors in total.
  EXPECT_EQ(ModelCache::Instantiate("../outside"), nullptr);
  EXPECT_EQ(log.errors.size(), 2u);
}

}  // namespace
}  // namespace unpark::test

#include <gtest/gtest.h>

#include <functional>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class CameraTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::SetSize(720, 1280);
  }
  Camera* Make(Vec3 pos, Vec3 euler, float fov) {
    Node* n = Node::Create("Main Camera");
    n->localPosition = pos;
    n->SetLocalEulerAngles(euler);
    auto* c = n->AddComponent<Camera>();
    c->fieldOfView = fov;
    return c;
  }
  // world → screen → ray → ground comes back to the same world point.
  static void ExpectRoundTrip(const Camera& c, Vec3 world) {
    Vec3 s = c.WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0) << "in front of the camera";
    Vec3 back;
    ASSERT_TRUE(c.ScreenPointToPlane({s.x, s.y}, &back, world.y));
    EXPECT_NEAR(back.x, world.x, 2e-3f);
    EXPECT_NEAR(back.z, world.z, 2e-3f);
    Vec3 w2 = c.ScreenToWorldPoint(s);
    EXPECT_NEAR(Vec3::Distance(w2, world), 0, 2e-3f);
  }
};

TEST_F(CameraTest, TopDownViewHasTheLotsTopUpAndOriginBottomLeft) {
  Camera* c = Make({0, 20, 0}, {90, 0, 0}, 30);
  Vec3 centre = c->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 360, 1e-3f);
  EXPECT_NEAR(centre.y, 640, 1e-3f);
  EXPECT_NEAR(centre.z, 20, 1e-4f);
  EXPECT_GT(c->WorldToScreenPoint({1, 0, 0}).x, 360);  // +x to the right
  EXPECT_GT(c->WorldToScreenPoint({0, 0, 1}).y, 640);  // +z (the lot's top) up the screen
  Vec3 g = c->ScreenPointToGround({0, 0});              // bottom-left pixel: left and down the lot
  EXPECT_LT(g.x, 0);
  EXPECT_LT(g.z, 0);
  for (Vec3 w : {Vec3{3, 0, -4}, Vec3{-2.5f, 0, 6}, Vec3{1, 0.5f, 1}}) ExpectRoundTrip(*c, w);

  c->orthographic = true;
  c->orthographicSize = 10;
  EXPECT_NEAR(c->WorldToScreenPoint({0, 0, 10}).y, 1280, 1e-3f);  // top edge
  EXPECT_NEAR(c->WorldToScreenPoint({0, 0, -10}).y, 0, 1e-3f);
  Ray r = c->ScreenPointToRay({100, 200});
  EXPECT_NEAR(r.direction.y, -1, 1e-6f);
  ExpectRoundTrip(*c, {4, 0, 2});
}

TEST_F(CameraTest, AngledCameraFromBehindSeesTheLotInFront) {
  // The level's angled view: high, behind the lot's bottom edge, pitched down.
  Camera* c = Make({7.6f, 33, -22.5f}, {54.27f, -19.12f, 2.07f}, 26);
  Vec3 o = c->WorldToScreenPoint({0, 0, 0});
  EXPECT_GT(o.z, 0);
  EXPECT_GT(o.x, 0);
  EXPECT_LT(o.x, 720);
  EXPECT_GT(o.y, 0);
  EXPECT_LT(o.y, 1280);
  Ray mid = c->ScreenPointToRay({360, 640});
  EXPECT_GT(Vec3::Dot(mid.direction, c->node()->forward()), 0.999f);
  EXPECT_LT(mid.direction.y, 0);
  // The lot's far edge (+z) shows higher on screen than its near edge.
  EXPECT_GT(c->WorldToScreenPoint({0, 0, 5}).y, c->WorldToScreenPoint({0, 0, -5}).y);
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{5, 0, 5}, Vec3{-5, 0, -5}, Vec3{-4, 0, 6}, Vec3{2, 1, -3}})
    ExpectRoundTrip(*c, w);
}

TEST_F(CameraTest, MatricesFollowTheOpenGlConvention) {
  // Heading 90 turns the camera's forward from +z to +x.
  Camera* c = Make({1, 2, 3}, {0, 90, 0}, 60);
  c->nearClip = 0.5f;
  c->farClip = 50;
  Mat4 v = c->viewMatrix();
  Vec3 eye = v.TransformPoint({1, 2, 3});
  EXPECT_NEAR(Vec3::Distance(eye, {0, 0, 0}), 0, 1e-5f);
  Vec3 ahead = v.TransformPoint({11, 2, 3});  // 10 along forward → view-space −z
  EXPECT_NEAR(ahead.z, -10, 1e-4f);
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  EXPECT_NEAR(v.TransformPoint({1, 2, 2}).x, 1, 1e-4f);  // −z world is to the right when facing +x
  Mat4 vp = c->viewProjection();
  float w = 0;
  Vec3 nearPt = vp.Project({1.5f, 2, 3}, &w);
  EXPECT_NEAR(nearPt.z / w, -1, 1e-4f);
  Vec3 farPt = vp.Project({51, 2, 3}, &w);
  EXPECT_NEAR(farPt.z / w, 1, 1e-4f);
  EXPECT_GT(w, 0);
  Vec3 s = c->WorldToScreenPoint({11, 2, 3});
  EXPECT_NEAR(s.x, 360, 1e-3f);
  EXPECT_NEAR(s.y, 640, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
}

// A camera answers for where it is now: moved, turned, re-lensed, under a moved parent or on a
// resized screen, its screen points match those of a camera set up that way from the start.
TEST_F(CameraTest, ScreenPointsFollowEveryChangeOfTheCamera) {
  Node* rig = Node::Create("rig");
  Camera* c = Make({0, 20, -10}, {60, 0, 0}, 40);
  c->node()->SetParent(rig);
  const Vec3 p{1, 0, 2};
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"moved", [&] { c->node()->localPosition = {2, 18, -9}; }},
      {"turned", [&] { c->node()->SetLocalEulerAngles({55, 10, 0}); }},
      {"parent moved", [&] { rig->localPosition = {-3, 0, 1}; }},
      {"field of view", [&] { c->fieldOfView = 50; }},
      {"orthographic", [&] { c->orthographic = true; }},
      {"screen", [&] { Screen::SetSize(1080, 1920 - 200); }},
  };
  for (const Case& k : cases) {
    c->WorldToScreenPoint(p);
    k.change();
    Camera* fresh = Make(c->node()->position(), c->node()->eulerAngles(), c->fieldOfView);
    fresh->orthographic = c->orthographic;
    Vec3 got = c->WorldToScreenPoint(p), want = fresh->WorldToScreenPoint(p);
    EXPECT_NEAR(got.x, want.x, 1e-2f) << k.what;
    EXPECT_NEAR(got.y, want.y, 1e-2f) << k.what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << k.what;
    fresh->node()->Destroy();
  }
}

TEST_F(CameraTest, MainCameraIsHeldWeakly) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = Make({0, 10, 0}, {90, 0, 0}, 30);
  Camera* b = Make({0, 10, 0}, {90, 0, 0}, 30);
  a->depth = 5;
  Camera::SetMain(a);
  EXPECT_EQ(Camera::main(), a);
  auto all = Camera::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], b);
  a->node()->Destroy();
  EXPECT_EQ(Camera::main(), nullptr);
  Frames(1);
  EXPECT_EQ(Camera::All().size(), 1u);
}

}  // namespace
}  // namespace unpark

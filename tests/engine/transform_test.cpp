#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

using TransformTest = test::WorldTest;

void ExpectNear(Vec3 got, Vec3 want, const char* what = "") {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

float AngleDiff(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

TEST_F(TransformTest, HeadingTurnsClockwiseFromPlusZAboutPlusY) {
  struct Case {
    float heading;
    Vec3 forward, right;
  };
  for (const Case& k : {Case{0, {0, 0, 1}, {1, 0, 0}}, Case{90, {1, 0, 0}, {0, 0, -1}},
                        Case{180, {0, 0, -1}, {-1, 0, 0}}, Case{270, {-1, 0, 0}, {0, 0, 1}},
                        Case{-90, {-1, 0, 0}, {0, 0, 1}}}) {
    Node* n = Node::Create("car");
    n->SetEulerAngles({0, k.heading, 0});
    ExpectNear(n->forward(), k.forward, "forward");
    ExpectNear(n->right(), k.right, "right");
    ExpectNear(n->up(), {0, 1, 0}, "up");
  }
}

TEST_F(TransformTest, EulerAnglesSurviveARoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{-30, 45, 0}, Vec3{80, 200, -15},
                 Vec3{0, 359, 0}}) {
    Vec3 back = Quat::Euler(e).ToEuler();
    EXPECT_LT(AngleDiff(back.x, e.x), 1e-2) << e.x << "," << e.y << "," << e.z;
    EXPECT_LT(AngleDiff(back.y, e.y), 1e-2) << e.x << "," << e.y << "," << e.z;
    EXPECT_LT(AngleDiff(back.z, e.z), 1e-2) << e.x << "," << e.y << "," << e.z;
    for (float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0);
      EXPECT_LT(c, 360);
    }
  }
  // Straight up or down: another angle triple, the same rotation.
  Quat q = Quat::Euler({90, 30, 40});
  Quat r = Quat::Euler(q.ToEuler());
  for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) ExpectNear(r.Rotate(v), q.Rotate(v));
}

TEST_F(TransformTest, WorldAndLocalRoundTripThroughNestedParents) {
  Node* p = Node::Create("p");
  p->localPosition = {1, 2, 3};
  p->SetLocalEulerAngles({0, 90, 0});
  p->localScale = {2, 2, 2};
  Node* c = Node::Create("c", p);
  c->localPosition = {1, 0, 0};
  ExpectNear(c->position(), {1, 2, 1});  // scaled by 2, turned to -z
  Node* g = Node::Create("g", c);
  g->localPosition = {0, 0, 1};
  ExpectNear(g->position(), {3, 2, 1});
  EXPECT_NEAR(g->eulerAngles().y, 90, 1e-3);
  ExpectNear(g->lossyScale(), {2, 2, 2});

  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{5, -1, 2}, Vec3{-3, 4, 10}}) {
    g->SetPosition(w);
    ExpectNear(g->position(), w);
    ExpectNear(c->localToWorld().TransformPoint(g->localPosition), w);
  }
  g->SetEulerAngles({0, 30, 0});
  EXPECT_NEAR(g->eulerAngles().y, 30, 1e-3);
  EXPECT_NEAR(g->localEulerAngles().y, 300, 1e-3);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalAsAsked) {
  Node* p = Node::Create("p");
  p->localPosition = {10, 0, 0};
  p->SetLocalEulerAngles({0, 90, 0});
  p->localScale = {2, 2, 2};
  for (bool worldStays : {true, false}) {
    Node* n = Node::Create("n");
    n->localPosition = {1, 2, 3};
    n->SetLocalEulerAngles({0, 45, 0});
    n->localScale = {4, 4, 4};
    Vec3 wp = n->position(), fw = n->forward();
    n->SetParent(p, worldStays);
    EXPECT_EQ(n->parent(), p);
    if (worldStays) {
      ExpectNear(n->position(), wp, "position");
      ExpectNear(n->forward(), fw, "forward");
      ExpectNear(n->lossyScale(), {4, 4, 4}, "scale");
      EXPECT_NEAR(n->localEulerAngles().y, 315, 1e-3);
    } else {
      ExpectNear(n->localPosition, {1, 2, 3});
      ExpectNear(n->localScale, {4, 4, 4});
      ExpectNear(n->position(), {16, 4, -2});
    }
    // Back to the top of the scene, keeping the world place.
    Vec3 before = n->position();
    n->SetParent(nullptr, true);
    EXPECT_EQ(n->parent(), nullptr);
    ExpectNear(n->position(), before);
  }
}

TEST_F(TransformTest, SetParentRefusesToMakeANodeItsOwnAncestor) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
}

// The world matrix from scratch: the parents' local matrices multiplied down the tree.
Mat4 WorldFromScratch(const Node* n) {
  return n->parent() ? WorldFromScratch(n->parent()) * n->localMatrix() : n->localMatrix();
}

bool SameMatrix(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i) {
    if (std::isnan(a.m[i]) && std::isnan(b.m[i])) continue;
    if (std::memcmp(&a.m[i], &b.m[i], sizeof(float)) != 0) {
      return false;
    }
  }
  return true;
}

// World matrices are kept between reads and only partly made again when just a translation
// moved. Whatever happens to a tree (moves across zero, signed zeros, turns, scales, non-finite
// positions, new parents), every matrix read must equal the one made from scratch, to the bit.
TEST_F(TransformTest, KeptWorldMatricesMatchOnesMadeFromScratch) {
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  auto coord = [&]() -> float {
    switch (pick(8)) {
      case 0: return 0.0f;
      case 1: return -0.0f;
      case 2: return pick(50) == 0 ? std::numeric_limits<float>::infinity() : 1e-30f;
      default: return float(int(rng() % 2001) - 1000) / 100.0f;
    }
  };
  std::vector<Node*> nodes{Node::Create("n0")};
  for (int i = 1; i < 12; ++i) nodes.push_back(Node::Create("n" + std::to_string(i), nodes[size_t(pick(i))]));
  for (Node* n : nodes) n->localPosition = {coord(), coord(), coord()};

  for (int step = 0; step < 4000; ++step) {
    Node* n = nodes[size_t(pick(int(nodes.size())))];
    switch (pick(10)) {
      case 0: n->SetLocalEulerAngles({coord(), coord(), coord()}); break;
      case 1: n->localScale = {coord(), coord(), coord()}; break;
      case 2: {
        Node* p = nodes[size_t(pick(int(nodes.size())))];
        n->SetParent(p == n ? nullptr : p);  // refused when it would make a loop
        break;
      }
      case 3: n->localPosition = -n->localPosition; break;  // every translation flips sign
      case 4:
        n->localPosition = {coord(), coord(), coord()};
        if (pick(8) == 0) n->localPosition.x = std::numeric_limits<float>::quiet_NaN();
        break;
      default: n->localPosition = n->localPosition + Vec3{coord(), 0, coord()} * 0.01f; break;
    }
    // Read in a shuffled order, so children are sometimes read before their parents.
    for (int k = 0; k < 4; ++k) {
      Node* r = nodes[size_t(pick(int(nodes.size())))];
      ASSERT_TRUE(SameMatrix(r->localToWorld(), WorldFromScratch(r))) << "step " << step << " node " << r->name;
    }
    for (Node* r : nodes) ASSERT_TRUE(SameMatrix(r->localToWorld(), WorldFromScratch(r))) << "step " << step << " node " << r->name;
  }
}

TEST(MathTest, MatrixInverseUndoesATransform) {
  Mat4 m = Mat4::TRS({1, -2, 3}, Quat::Euler({10, 70, -20}), {2, 3, 0.5f});
  Mat4 inv = m.Inverse();
  for (Vec3 v : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-7, 0.5f, 4}}) ExpectNear(inv.TransformPoint(m.TransformPoint(v)), v);
}

TEST(MathTest, EulerIsBitForBitTheProductOfItsAxisRotations) {
  // Everything animated goes through Euler: it must equal the composition it stands for exactly,
  // signed zeros and infinite angles included. A NaN comes out as a NaN; which of its bit patterns
  // depends on how the compiler orders the operands, so NaNs count as one value.
  const float angles[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.5f, -0.5f, 45, -45, 90, 179.99f, 180, -180, 270, 359.9f,
                          360, 720.25f, -1234.5f, 1e7f, INFINITY, -INFINITY, NAN};
  auto bits = [](Quat q) {
    const float f[4] = {q.x, q.y, q.z, q.w};
    uint32_t b[4];
    std::memcpy(b, f, sizeof b);
    for (int i = 0; i < 4; ++i)
      if (std::isnan(f[i])) b[i] = 0x7fc00000;
    return std::array<uint32_t, 4>{b[0], b[1], b[2], b[3]};
  };
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        Quat want = Quat::AxisAngle({0, 1, 0}, y) * Quat::AxisAngle({1, 0, 0}, x) * Quat::AxisAngle({0, 0, 1}, z);
        ASSERT_EQ(bits(Quat::Euler({x, y, z})), bits(want)) << x << " " << y << " " << z;
      }
}

}  // namespace
}  // namespace unpark

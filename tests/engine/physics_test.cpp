/*
 * Checks rigid bodies against motion worked out by hand. A test builds bodies on nodes, runs
 * frames of 1/60 s with one physics step each, then reads the result from the body or from its
 * node. Dynamic bodies move their nodes, whereas kinematic ones take position, rotation and scale
 * from them. Expected values follow from the step length, so a different one would change most of
 * the numbers here.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class PhysicsTest : public test::WorldTest {
 protected:
  PhysicsWorld& world() { return PhysicsWorld::Get(); }
  // The size is in full edge lengths, centred on the node. A mass of 0 makes a body that does not
  // move, as the ground needs.
  Rigidbody* Box(const char* name, Vec3 pos, float mass = 1, Vec3 size = {1, 1, 1}) {
    Node* n = Node::Create(name);
    n->localPosition = pos;
    auto* rb = n->AddComponent<Rigidbody>();
    rb->SetBox(size);
    rb->SetMass(mass);
    return rb;
  }
  // One unit high and centred at -0.5, so its top face is at y = 0 and a unit box rests with its
  // centre at 0.5.
  void Ground() { Box("ground", {0, -0.5f, 0}, 0, {40, 1, 40}); }
};

TEST_F(PhysicsTest, DynamicBoxFallsUnderGravityAndLandsOnTheGround) {
  Ground();
  Rigidbody* b = Box("box", {0, 10, 0});
  EXPECT_EQ(world().gravity(), PhysicsWorld::kDefaultGravity);
  Frames(60);  // one second
  EXPECT_EQ(world().stepCount(), 60);
  // The exact fall in one second is 4.905, leaving y near 5.095; the tolerance covers the error of
  // moving in steps.
  EXPECT_NEAR(b->node()->position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_LT(b->velocity().y, -9.0f);
  Frames(180);
  EXPECT_NEAR(b->node()->position().y, 0.5f, 0.05f);  // resting on the ground's top face
  EXPECT_NEAR(b->node()->position().x, 0, 1e-3f);
}

TEST_F(PhysicsTest, GravityCanBeChangedAndRestored) {
  Rigidbody* b = Box("box", {0, 0, 0});
  Vec3 thrown{0, -26.81f, 0};
  world().SetGravity(thrown);
  EXPECT_EQ(world().gravity(), thrown);
  Frames(30);
  // 30 frames are half a second, so the speed should be about -13.4.
  EXPECT_NEAR(b->velocity().y, -26.81f * 0.5f, 0.05f);
  world().RestoreDefaultGravity();
  float v0 = b->velocity().y;
  Frames(30);
  EXPECT_NEAR(b->velocity().y - v0, -9.81f * 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  world().SetGravity({0, 0, 0});
  Rigidbody* b = Box("box", {0, 0, 0}, 2);
  b->AddForce({2, 0, 0}, ForceMode::Impulse);      // at once: J / m
  // An impulse of 2 on a mass of 2 gives 1, while the velocity change below ignores mass and gives
  // the full 3.
  EXPECT_NEAR(b->velocity().x, 1, 1e-5f);
  b->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_NEAR(b->velocity().z, 3, 1e-5f);
  b->AddForce({0, 120, 0});  // for one step: F · step / m
  // A plain force waits for the next step, so the velocity is still 0 here. The step then adds 120
  // / 60 / 2 = 1.
  EXPECT_NEAR(b->velocity().y, 0, 1e-6f);
  Frames(1);
  EXPECT_NEAR(b->velocity().y, 1, 1e-4f);
  Frames(5);
  EXPECT_NEAR(b->velocity().y, 1, 1e-4f);  // applied once, not kept
  b->AddTorque({0, 0, 4}, ForceMode::VelocityChange);
  EXPECT_NEAR(b->angularVelocity().z, 4, 1e-5f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayFallsOffAndLiftsWithTheUpwardModifier) {
  world().SetGravity({0, 0, 0});
  Rigidbody* side = Box("side", {2, 0, 0});
  Rigidbody* lifted = Box("lifted", {0, 0, -2});
  Rigidbody* far = Box("far", {20, 0, 0});
  side->AddExplosionForce(600, {0, 0, 0}, 10);
  lifted->AddExplosionForce(600, {0, 0, 0}, 10, 650);
  far->AddExplosionForce(600, {0, 0, 0}, 10);
  Frames(1);
  // 600 × (1 − 2/10) for one step of 1/60 s on a mass of 1.
  EXPECT_NEAR(side->velocity().x, 8, 1e-3f);
  EXPECT_NEAR(side->velocity().y, 0, 1e-5f);
  // Strength must fall off with the distance to the given centre, 2, and not to the lowered one:
  // that is some 650 away, far outside the radius of 10, and would give no push.
  EXPECT_GT(lifted->velocity().y, 7.9f);  // the centre moved far down: almost straight up
  EXPECT_LT(lifted->velocity().z, 0);     // and still away from the centre
  // At distance 20 with a radius of 10 the force is exactly zero, so no tolerance is used.
  EXPECT_EQ(far->velocity(), (Vec3{0, 0, 0}));
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsNodeUntilThrown) {
  Rigidbody* k = Box("car", {0, 1, 0});
  k->SetKinematic(true);
  for (int i = 1; i <= 10; ++i) {
    k->node()->localPosition = {0.1f * i, 1, 0};
    Frames(1);
    EXPECT_NEAR(k->worldCenter().x, 0.1f * i, 1e-5f);
    EXPECT_NEAR(k->node()->position().y, 1, 1e-6f);  // gravity does not pull it
  }
  k->node()->SetEulerAngles({0, 90, 0});
  Frames(1);
  EXPECT_NEAR(k->worldRotation().y, Quat::Euler({0, 90, 0}).y, 1e-5f);
  k->SetKinematic(false);
  // An impulse of 60 on a mass of 1 gives speed 60, or about 30 units in half a second. Passing 20
  // shows the body got its mass back after being kinematic.
  k->AddForce({0, 0, 60}, ForceMode::Impulse);
  Frames(30);
  EXPECT_GT(k->node()->position().z, 20);
  EXPECT_LT(k->node()->position().y, 1);
}

// A kinematic body whose node a clip scales, frame by frame, collides at the size it has now.
TEST_F(PhysicsTest, KinematicBodyTakesItsNodesScale) {
  Rigidbody* k = Box("platform", {0, 0, 0}, 1, {4, 1, 4});
  k->SetKinematic(true);
  Frames(1);
  // The last y scale is 3, so the platform's top rises from 0.5 to 1.5 and a unit box on it has
  // its centre at 2.0.
  for (int i = 1; i <= 10; ++i) {
    k->node()->localScale = {1, 1 + 0.2f * i, 1};
    Frames(1);
  }
  Rigidbody* b = Box("box", {0, 5, 0});
  Frames(240);
  EXPECT_NEAR(b->node()->position().y, 2.0f, 0.05f);  // on the grown top face, 1.5 high
  // The top drops back to 0.5. The box has been at rest for a while and must still notice, fall
  // and settle at 1.0.
  k->node()->localScale = {1, 1, 1};
  Frames(240);
  EXPECT_NEAR(b->node()->position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, BodyLeavesTheWorldWhenItsNodeIsInactiveOrDestroyed) {
  Rigidbody* a = Box("a", {0, 5, 0});
  Box("b", {3, 5, 0});
  Frames(1);
  EXPECT_EQ(world().simulatedBodyCount(), 2);
  a->node()->SetActive(false);
  Vec3 held = a->node()->position();
  Frames(10);
  EXPECT_EQ(world().simulatedBodyCount(), 1);
  EXPECT_EQ(a->node()->position(), held);
  a->node()->SetActive(true);
  // On its return the body must take the node's new place; keeping its old one would pull the node
  // back to x = 0.
  a->node()->localPosition = {100, 0, 100};  // parked elsewhere by hand while hidden
  Frames(1);
  EXPECT_NEAR(a->node()->position().x, 100, 1e-3f);
  EXPECT_EQ(world().simulatedBodyCount(), 2);
  a->node()->Destroy();
  // The body is removed inside Destroy, before any frame runs.
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_EQ(world().simulatedBodyCount(), 1);
  Frames(10);  // the node's memory goes at the end of the frame; Bullet holds nothing of it
}

TEST_F(PhysicsTest, SameInputsGiveTheSameMotion) {
  // Each run builds the same scene in its own World, so no state carries over from the first to
  // the second.
  auto run = [this] {
    World w;
    World::Scope s(w);
    Ground();
    Rigidbody* a = Box("a", {0, 0.5f, 0});
    Rigidbody* b = Box("b", {0.4f, 2.5f, 0.2f});
    a->AddForce({90, 60, 30});
    a->AddTorque({50, 10, 10});
    b->AddExplosionForce(950, {0, 0, -1}, 10, 650);
    Frames(120);
    // The weight of 10 keeps equal and opposite differences in the two bodies from cancelling out.
    return a->node()->position() + b->node()->position() * 10;
  };
  Vec3 first = run();
  Vec3 second = run();
  // Compared without a tolerance: the two runs must agree to the last bit.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace unpark

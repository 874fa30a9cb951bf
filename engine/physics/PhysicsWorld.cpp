/*
 * Runs Bullet at a fixed rate and keeps it in step with the scene nodes. Rigidbody objects enter
 * and leave the bodies_ list through Register and Unregister, and the list does not own them.
 * Advance banks frame time, then syncs nodes to bodies, runs the due steps and syncs back;
 * StepOnce does the same for a single step without touching the bank.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Rigidbody.h"

namespace unpark {
PhysicsWorld& PhysicsWorld::Get() { return World::Current().Get<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->world->setGravity(ToBt(gravity_)); }

PhysicsWorld::~PhysicsWorld() {
  for (Rigidbody* b : bodies_) b->Release();
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  impl_->world->setGravity(ToBt(g));
  for (Rigidbody* b : bodies_)
    if (b->body_ && b->isDynamic()) b->body_->activate(true);
}

int PhysicsWorld::simulatedBodyCount() const { return impl_->world->getNumCollisionObjects(); }

void PhysicsWorld::Register(Rigidbody* body) {
  if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

// Ensure comes first because the later calls need a Bullet body. The pose is pulled before
// AddToWorld, so a body returning from an inactive node enters where the node is now.
void PhysicsWorld::SyncBeforeStep() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (!b->Ensure()) continue;
    bool active = b->node()->activeInHierarchy();
    if (!active) {
      b->RemoveFromWorld();
      continue;
    }
    b->PullFromNode();
    b->AddToWorld();
  }
}

void PhysicsWorld::SyncAfterSteps() {
  for (Rigidbody* b : bodies_)
    if (b->inWorld_ && b->isDynamic()) b->PushToNode();
}

void PhysicsWorld::StepBullet() {
  // One call per fixed step: Bullet then clears the forces, so a Force acts for exactly one step.
  impl_->world->stepSimulation(fixedStep, 0, fixedStep);
  ++steps_;
}

// With a 1/60 step and a limit of 4, a dt of 0.08 runs four steps and keeps about 0.013 for later;
// a dt of 0.1 runs four and drops the rest. Nodes are synced once around the whole batch.
void PhysicsWorld::Advance(float dt) {
  if (dt <= 0) return;
  accumulator_ += dt;
  const double slack = 1e-7;
  if (accumulator_ + slack < fixedStep) return;
  SyncBeforeStep();
  int n = 0;
  while (accumulator_ + slack >= fixedStep && n < maxSubSteps) {
    StepBullet();
    accumulator_ -= fixedStep;
    ++n;
  }
  // Too far behind: drop the rest rather than fall further behind.
  if (accumulator_ + slack >= fixedStep) accumulator_ = 0;
  // The slack can start a step a hair early and leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;
  SyncAfterSteps();
}

void PhysicsWorld::StepOnce() {
  SyncBeforeStep();
  StepBullet();
  SyncAfterSteps();
}

}  // namespace unpark

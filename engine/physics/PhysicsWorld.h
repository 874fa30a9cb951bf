#pragma once
// The rigid-body world, backed by Bullet. It steps at a fixed rate: each frame's scaled delta is
// accumulated and whole fixed steps are run (at most maxSubSteps a frame; the rest is dropped), so
// the simulation is the same for the same inputs whatever the frame rate. Before each step kinematic
// bodies take their node's transform; after the frame's steps dynamic bodies write theirs back.
// One per World, stepped in the World's Physics phase.
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace unpark {

class Rigidbody;

class PhysicsWorld {
 public:
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};
  // The physics of the current World.
  static PhysicsWorld& Get();

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  void RestoreDefaultGravity() { SetGravity(kDefaultGravity); }

  float fixedStep = 1.0f / 60.0f;
  int maxSubSteps = 4;

  // Accumulates `dt` and runs the whole fixed steps it completes (the World calls this).
  void Advance(float dt);
  // One fixed step now, with the transform sync on both sides.
  void StepOnce();
  int64_t stepCount() const { return steps_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  // Bodies currently inside the Bullet world (active nodes only).
  int simulatedBodyCount() const;

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  struct Impl;  // Bullet objects
  Impl& impl() { return *impl_; }

 private:
  friend class Rigidbody;
  friend class World;
  PhysicsWorld();
  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  void SyncBeforeStep();
  void SyncAfterSteps();
  void StepBullet();

  std::unique_ptr<Impl> impl_;
  std::vector<Rigidbody*> bodies_;
  Vec3 gravity_ = kDefaultGravity;
  double accumulator_ = 0;
  int64_t steps_ = 0;
};

}  // namespace unpark

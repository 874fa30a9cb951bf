#pragma once
// A rigid body on a node. The shape is given in the node's local units (the node's scale applies)
// with an optional centre offset. Three kinds:
//   - kinematic: follows its node's transform every step and pushes dynamic bodies out of the way;
//   - dynamic (mass > 0, not kinematic): simulated, writes its transform back to the node; moving
//     the node by hand teleports the body;
//   - static (mass <= 0, not kinematic): a fixed collider such as the ground.
// The body leaves the simulation while its node is inactive and is removed for good when its node
// is destroyed. Velocities are world units (and radians) per second.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

class btRigidBody;
class btCollisionShape;
struct btDefaultMotionState;

namespace unpark {

// How a force or torque is applied.
enum class ForceMode {
  Force,           // for the next fixed step, scaled by mass (Δv = F·step / m)
  Acceleration,    // for the next fixed step, ignoring mass (Δv = a·step)
  Impulse,         // at once, scaled by mass (Δv = J / m)
  VelocityChange,  // at once, ignoring mass (Δv = v)
};

enum class ShapeType { Box, Sphere, Capsule };

class Rigidbody : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& o);  // copies the settings, not the motion
  Rigidbody& operator=(const Rigidbody&) = delete;
  ~Rigidbody() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Rigidbody>(*this); }
  std::string TypeName() const override { return "Rigidbody"; }
  void OnDestroy() override;

  // --- shape and settings (changing them rebuilds the body) ---
  void SetBox(Vec3 size, Vec3 center = {});
  void SetSphere(float radius, Vec3 center = {});
  // Upright capsule (along the node's y), `height` including both caps.
  void SetCapsule(float radius, float height, Vec3 center = {});
  void SetMass(float mass);
  // Kinematic → dynamic starts from rest, where the node is.
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool on);
  void SetDamping(float linear, float angular);
  void SetFriction(float friction);
  void SetRestitution(float restitution);
  // Bodies collide when each one's group is in the other's mask.
  void SetCollisionFilter(int group, int mask);
  // Off: the body moves but touches nothing (a collider switched off).
  void SetCollisionsEnabled(bool on);

  ShapeType shapeType() const { return shape_; }
  Vec3 shapeSize() const { return size_; }  // box: size; sphere: (r, r, r); capsule: (r, h, r)
  Vec3 center() const { return center_; }
  float mass() const { return mass_; }
  bool isKinematic() const { return kinematic_; }
  bool useGravity() const { return useGravity_; }
  bool collisionsEnabled() const { return collisions_; }

  // --- motion ---
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A push away from `centre` that falls off linearly to nothing at `radius` (radius <= 0: no
  // fall-off). The direction is taken from a centre moved down by `upwardsModifier`, which lifts
  // what it pushes; the fall-off uses the true centre. Only dynamic bodies react.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // The body's own world position (the shape's centre) and rotation.
  Vec3 worldCenter() const;
  Quat worldRotation() const;
  bool IsSleeping() const;
  void WakeUp();

  // Internal, for the world: the Bullet body (null before its first use or while its node is gone).
  btRigidBody* bulletBody() const { return body_; }

 private:
  friend class PhysicsWorld;
  bool isDynamic() const { return !kinematic_ && mass_ > 0; }
  // Builds the Bullet body from the node when missing or stale; false without a live node.
  bool Ensure();
  void Build();
  // Gives a kinematic body in the world the shape for scale `s` in place; false when it must be built.
  bool Resize(Vec3 s);
  btCollisionShape* MakeShape(Vec3 s) const;
  void Release();
  void AddToWorld();
  void RemoveFromWorld();
  void ApplyFlags();
  void PullFromNode();  // body := node transform
  void PushToNode();    // node := body transform
  void MarkDirty();

  ShapeType shape_ = ShapeType::Box;
  Vec3 size_{1, 1, 1};
  Vec3 center_{};
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool collisions_ = true;
  float linearDamping_ = 0, angularDamping_ = 0.05f;
  float friction_ = 0.6f, restitution_ = 0;
  int group_ = 1, mask_ = -1;

  btRigidBody* body_ = nullptr;
  btCollisionShape* shapeObj_ = nullptr;
  btDefaultMotionState* motion_ = nullptr;
  bool inWorld_ = false;
  bool dirty_ = true;
  bool registered_ = false;
  Vec3 builtScale_{1, 1, 1};
  Vec3 lastPos_{};  // the node transform last written or read, to notice hand moves
  Quat lastRot_{};
};

}  // namespace unpark

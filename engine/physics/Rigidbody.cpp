/*
 * Wraps one Bullet body, its shape and its motion state for a node, and owns all three. Most
 * setters only store a value and mark the body dirty; the next Ensure, from the world's sync or
 * from a call that sets motion, rebuilds it. Each sync pulls the node's transform in before
 * stepping, and dynamic bodies push theirs out afterwards. The lastPos_, lastRot_ and builtScale_
 * fields remember what was last exchanged, which is how a node moved or scaled by hand is noticed.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/physics/BulletConvert.h"

namespace unpark {
namespace {

// A mirrored node has negative scale, but shape sizes must be positive.
Vec3 AbsScale(const Node* n) {
  Vec3 s = n->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool Near(Vec3 a, Vec3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// q and -q are the same turn, hence the absolute dot product. The limit lets through differences
// up to about 0.16 degrees, so a smaller turn by hand does not move a dynamic body.
bool SameRotation(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return d > 1 - 1e-6f;
}

btDiscreteDynamicsWorld& DynamicsWorld() { return *PhysicsWorld::Get().impl().world; }

}  // namespace

// Only registers with the world. The Bullet body waits for Ensure, which needs a live node.
Rigidbody::Rigidbody() {
  PhysicsWorld::Get().Register(this);
  registered_ = true;
}

// The Bullet pointers keep their null defaults and dirty_ stays true, so the copy builds a body of
// its own instead of sharing one.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(),
      shape_(o.shape_),
      size_(o.size_),
      center_(o.center_),
      mass_(o.mass_),
      kinematic_(o.kinematic_),
      useGravity_(o.useGravity_),
      collisions_(o.collisions_),
      linearDamping_(o.linearDamping_),
      angularDamping_(o.angularDamping_),
      friction_(o.friction_),
      restitution_(o.restitution_),
      group_(o.group_),
      mask_(o.mask_) {
  PhysicsWorld::Get().Register(this);
  registered_ = true;
}

Rigidbody::~Rigidbody() { OnDestroy(); }

// Runs on node destruction and again from the destructor; registered_ and the null pointers left
// by Release make the second run do nothing.
void Rigidbody::OnDestroy() {
  if (registered_) PhysicsWorld::Get().Unregister(this);
  registered_ = false;
  Release();
}

// The rebuild is put off until Ensure, so several setters in a row cost one rebuild.
void Rigidbody::MarkDirty() { dirty_ = true; }

void Rigidbody::SetBox(Vec3 size, Vec3 center) {
  shape_ = ShapeType::Box;
  size_ = size;
  center_ = center;
  MarkDirty();
}

void Rigidbody::SetSphere(float radius, Vec3 center) {
  shape_ = ShapeType::Sphere;
  size_ = {radius, radius, radius};
  center_ = center;
  MarkDirty();
}

void Rigidbody::SetCapsule(float radius, float height, Vec3 center) {
  shape_ = ShapeType::Capsule;
  size_ = {radius, height, radius};
  center_ = center;
  MarkDirty();
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  MarkDirty();
}

// Setting the same value again returns early and so does not cause a rebuild.
void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  MarkDirty();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  MarkDirty();
}

// Damping, friction and restitution can change on a live Bullet body, so these three setters write
// through and do not mark it dirty.
void Rigidbody::SetDamping(float linear, float angular) {
  linearDamping_ = linear;
  angularDamping_ = angular;
  if (body_) body_->setDamping(linear, angular);
}

void Rigidbody::SetFriction(float friction) {
  friction_ = friction;
  if (body_) body_->setFriction(friction);
}

void Rigidbody::SetRestitution(float restitution) {
  restitution_ = restitution;
  if (body_) body_->setRestitution(restitution);
}

// Bullet takes group and mask when a body is added to the world, so a new filter needs the body to
// be added again.
void Rigidbody::SetCollisionFilter(int group, int mask) {
  group_ = group;
  mask_ = mask;
  MarkDirty();
}

void Rigidbody::SetCollisionsEnabled(bool on) {
  if (on == collisions_) return;
  collisions_ = on;
  MarkDirty();
}

bool Rigidbody::Ensure() {
  PhysicsWorld::Get();  // after an engine reset the world starts over before anything is built
  Node* n = node();
  if (!n || n->destroyed() || !registered_) return false;
  if (dirty_ || !body_) Build();
  return body_ != nullptr;
}

// The caller owns the returned shape. Bullet wants half extents for a box: size (2, 1, 4) at scale
// (1, 2, 1) gives (1, 1, 2).
btCollisionShape* Rigidbody::MakeShape(Vec3 s) const {
  switch (shape_) {
    case ShapeType::Box:
      return new btBoxShape(ToBt(size_.Scale(s) * 0.5f));
    case ShapeType::Sphere:
      // Spheres and capsule caps cannot be stretched unevenly, so the largest scale that applies
      // sets the radius.
      return new btSphereShape(size_.x * std::max({s.x, s.y, s.z}));
    case ShapeType::Capsule: {
      float r = size_.x * std::max(s.x, s.z);
      // Bullet measures a capsule between its cap centres, while size_.y includes both caps:
      // radius 0.5 and height 2 give 1. A height below two radii gives 0, which is a sphere.
      float h = std::max(0.0f, size_.y * s.y - 2 * r);
      return new btCapsuleShape(r, h);
    }
  }
  return nullptr;
}

bool Rigidbody::Resize(Vec3 s) {
  // A dynamic body carries motion and contacts a new size would have to answer for: built again.
  if (!kinematic_ || !body_ || !inWorld_ || dirty_) return false;
  Node* n = node();
  btCollisionShape* shape = MakeShape(s);
  // The body must point at the new shape before the old one is deleted.
  body_->setCollisionShape(shape);
  delete shapeObj_;
  shapeObj_ = shape;
  builtScale_ = s;
  lastPos_ = n->position();
  lastRot_ = n->rotation();
  // From rest where the node is, as a body made now would start.
  btTransform pose(ToBt(lastRot_), ToBt(lastPos_ + lastRot_.Rotate(center_.Scale(s))));
  motion_->setWorldTransform(pose);
  body_->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from its interpolation pose, so leaving the old one
  // would turn the resize into a sudden push.
  body_->setInterpolationWorldTransform(pose);
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  // The pairs stay; their contacts were found with the old shape.
  btDiscreteDynamicsWorld& w = DynamicsWorld();
  w.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body_->getBroadphaseHandle(), w.getDispatcher());
  // The broadphase still holds bounds for the old size.
  w.updateSingleAabb(body_);
  return true;
}

void Rigidbody::Build() {
  // A positive inverse mass means the old body was dynamic. Both old and new must be, so switching
  // from kinematic drops the velocity. It has to be read before Release deletes the body.
  Node* n = node();
  // Rebuilding a dynamic body keeps its motion; anything else starts from rest.
  bool keepMotion = body_ && body_->getInvMass() > 0 && isDynamic();
  btVector3 lin(0, 0, 0), ang(0, 0, 0);
  if (keepMotion) {
    lin = body_->getLinearVelocity();
    ang = body_->getAngularVelocity();
  }
  Release();

  Vec3 s = AbsScale(n);
  shapeObj_ = MakeShape(s);
  builtScale_ = s;
  lastPos_ = n->position();
  lastRot_ = n->rotation();
  // The centre offset is scaled, then turned with the node: a centre of (0, 1, 0) at scale 2 puts
  // the body 2 units along the node's own up axis. PushToNode undoes exactly this.
  btTransform pose(ToBt(lastRot_), ToBt(lastPos_ + lastRot_.Rotate(center_.Scale(s))));
  motion_ = new btDefaultMotionState(pose);
  // Bullet treats zero mass as immovable, which is what kinematic and static bodies need; they get
  // no inertia either.
  float m = isDynamic() ? mass_ : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (m > 0) shapeObj_->calculateLocalInertia(m, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(m, motion_, shapeObj_, inertia);
  info.m_friction = friction_;
  info.m_restitution = restitution_;
  info.m_linearDamping = linearDamping_;
  info.m_angularDamping = angularDamping_;
  body_ = new btRigidBody(info);
  body_->setUserPointer(this);
  ApplyFlags();
  if (keepMotion) {
    body_->setLinearVelocity(lin);
    body_->setAngularVelocity(ang);
  }
  // Has to follow Release, which sets dirty_ again.
  dirty_ = false;
  if (n->activeInHierarchy()) AddToWorld();
}

// Kinematic and static exclude each other, and Bullet marks a new zero-mass body as static, so the
// old bits are cleared first.
void Rigidbody::ApplyFlags() {
  int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A kinematic body must not fall asleep, or Bullet would stop picking up its moves.
    body_->setActivationState(DISABLE_DEACTIVATION);
  } else if (!isDynamic()) {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  } else {
    body_->setActivationState(ACTIVE_TAG);
  }
  if (!collisions_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body_->setCollisionFlags(flags);
  int bodyFlags = body_->getFlags();
  // With this flag set, the world's gravity is not applied to the body, neither on adding nor when
  // it changes.
  body_->setFlags(useGravity_ ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY) : (bodyFlags | BT_DISABLE_WORLD_GRAVITY));
}

void Rigidbody::AddToWorld() {
  if (inWorld_ || !body_) return;
  // A switched-off collider touches nothing: no group, no mask.
  int group = collisions_ ? group_ : 0, mask = collisions_ ? mask_ : 0;
  DynamicsWorld().addRigidBody(body_, group, mask);
  body_->setGravity(useGravity_ ? ToBt(PhysicsWorld::Get().gravity()) : btVector3(0, 0, 0));
  inWorld_ = true;
}

// The Bullet body is kept, so a node switched off and on again resumes with its old velocity.
void Rigidbody::RemoveFromWorld() {
  if (!inWorld_ || !body_) return;
  DynamicsWorld().removeRigidBody(body_);
  inWorld_ = false;
}

// The body goes before the motion state and shape it points to, and leaves the world before it is
// deleted. Calling this with nothing built does no harm, and dirty_ makes the next Ensure build
// afresh.
void Rigidbody::Release() {
  RemoveFromWorld();
  delete body_;
  delete motion_;
  delete shapeObj_;
  body_ = nullptr;
  motion_ = nullptr;
  shapeObj_ = nullptr;
  inWorld_ = false;
  dirty_ = true;
}

// Scale is handled first: Resize swaps the shape in place when it can, otherwise the whole body is
// rebuilt. The poses below rely on builtScale_ being current.
void Rigidbody::PullFromNode() {
  Node* n = node();
  if (Vec3 s = AbsScale(n); !Near(s, builtScale_, 1e-5f) && !Resize(s)) {
    Build();
    if (!body_) return;
  }
  Vec3 pos = n->position();
  Quat rot = n->rotation();
  if (kinematic_) {
    // Bullet reads kinematic poses from the motion state and derives their velocity from the move.
    btTransform pose(ToBt(rot), ToBt(pos + rot.Rotate(center_.Scale(builtScale_))));
    motion_->setWorldTransform(pose);
    // Outside the world no step will read the motion state, so the body is placed directly.
    if (!inWorld_) body_->setWorldTransform(pose);
  } else if (!inWorld_ || !Near(pos, lastPos_, 1e-4f) || !SameRotation(rot, lastRot_)) {
    // Moved by hand (or back from inactive): the body jumps there.
    btTransform pose(ToBt(rot), ToBt(pos + rot.Rotate(center_.Scale(builtScale_))));
    // All three poses change together, so Bullet sees a jump and not a fast move. Static bodies
    // that were moved come through here too.
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    motion_->setWorldTransform(pose);
    if (inWorld_) DynamicsWorld().updateSingleAabb(body_);
    if (isDynamic()) body_->activate(true);
  }
  lastPos_ = pos;
  lastRot_ = rot;
}

// The node's origin is the body's centre minus the turned and scaled offset, so the rotation is
// needed first.
void Rigidbody::PushToNode() {
  Node* n = node();
  const btTransform& t = body_->getWorldTransform();
  Quat rot = FromBt(t.getRotation()).Normalized();
  Vec3 pos = FromBt(t.getOrigin()) - rot.Rotate(center_.Scale(builtScale_));
  n->SetRotation(rot);
  n->SetPosition(pos);
  // Read back from the node and not copied from pos: rounding through the parent's transform could
  // otherwise look like a move by hand at the next sync.
  lastPos_ = n->position();
  lastRot_ = n->rotation();
}

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vec3{}; }

// Ensure lets this work before the first step, and applies pending settings first. Kinematic and
// static bodies ignore the call. A sleeping body is woken, or it would not move.
void Rigidbody::SetVelocity(Vec3 v) {
  if (!Ensure() || !isDynamic()) return;
  body_->activate(true);
  body_->setLinearVelocity(ToBt(v));
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vec3{}; }

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!Ensure() || !isDynamic()) return;
  body_->activate(true);
  body_->setAngularVelocity(ToBt(w));
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!Ensure() || !isDynamic()) return;
  body_->activate(true);
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Bullet divides by mass later, so multiplying here cancels it. Ensure has already made the
    // body's mass match mass_.
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!Ensure() || !isDynamic()) return;
  body_->activate(true);
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    // The inertia tensor plays the part of mass: torque = I * acceleration, and Bullet's later
    // product with the inverse leaves the acceleration asked for.
    case ForceMode::Acceleration: body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
  }
}

// For a body at (4, 0, 0), a blast at the origin with force 100, radius 10 and lift 3: the
// fall-off is 1 - 4/10 = 0.6, the direction from (0, -3, 0) is (0.8, 0.6, 0), so the push is (48,
// 36, 0).
void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  if (!Ensure() || !isDynamic()) return;
  Vec3 p = worldCenter();
  float dist = Vec3::Distance(p, centre);
  if (radius > 0 && dist > radius) return;
  float falloff = radius > 0 ? 1 - dist / radius : 1;
  Vec3 dir = (p - (centre - Vec3{0, upwardsModifier, 0})).Normalized();
  // A body exactly on the lowered centre has no direction, so it goes straight up.
  if (dir.Length() == 0) dir = {0, 1, 0};
  AddForce(dir * (force * falloff), mode);
}

// Once a body exists this is Bullet's pose, so a node moved by hand shows here only after the next
// sync. Before that it is worked out from the node.
Vec3 Rigidbody::worldCenter() const {
  if (body_) return FromBt(body_->getWorldTransform().getOrigin());
  const Node* n = node();
  return n ? n->localToWorld().TransformPoint(center_) : Vec3{};
}

Quat Rigidbody::worldRotation() const {
  if (body_) return FromBt(body_->getWorldTransform().getRotation());
  const Node* n = node();
  return n ? n->rotation() : Quat{};
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

}  // namespace unpark

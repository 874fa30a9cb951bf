/*
 * Converts between world points and screen pixels, and keeps the current World's list of cameras
 * and its main one. Going to the screen, the node's pose becomes a view matrix, is multiplied by
 * the projection and is applied by a Projector. Coming back, no matrix is inverted:
 * ScreenToWorldPoint works from the pose and the field of view, and the ray and plane methods
 * build on it. Cameras join the list when constructed and leave it when destroyed.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace unpark {
namespace {

struct CameraList {
  std::vector<Camera*> all;
};
std::vector<Camera*>& Registry() { return World::Current().Get<CameraList>().all; }

// The node reference tells whether the raw camera pointer may still be handed out; the destructor
// clears the slot for a camera that goes before its node.
struct MainSlot {
  Camera* camera = nullptr;
  NodeRef node;
};
MainSlot& Main() { return World::Current().Get<MainSlot>(); }

struct Pose {
  Vec3 pos, right, up, forward;
};

Pose PoseOf(const Camera& c) {
  const Node* n = c.node();
  // A camera without a node acts as if at the origin, looking along +z.
  if (!n) return {{}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Quat r = n->rotation();
  return {n->position(), r.Rotate({1, 0, 0}), r.Rotate({0, 1, 0}), r.Rotate({0, 0, 1})};
}

// At least 1, so that neither the aspect ratio nor the pixel conversions divide by zero.
float ScreenW() { return static_cast<float>(std::max(1, Screen::width())); }
float ScreenH() { return static_cast<float>(std::max(1, Screen::height())); }

}  // namespace

bool Ray::IntersectPlaneY(float planeY, float* distance) const {
  // A nearly level ray counts as parallel. On either failure `*distance` is left untouched.
  if (std::fabs(direction.y) < 1e-9f) return false;
  float t = (planeY - origin.y) / direction.y;
  if (t < 0) return false;
  if (distance) *distance = t;
  return true;
}

Camera::Camera() { Registry().push_back(this); }

// Written out so that the copy registers itself too. The memo is left out and starts invalid; a
// new camera setting must be added to this list to be copied.
Camera::Camera(const Camera& o)
    : CopyableComponent<Camera>(),
      orthographic(o.orthographic),
      fieldOfView(o.fieldOfView),
      orthographicSize(o.orthographicSize),
      nearClip(o.nearClip),
      farClip(o.farClip),
      aspectOverride(o.aspectOverride),
      depth(o.depth) {
  Registry().push_back(this);
}

Camera::~Camera() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  if (Main().camera == this) Main() = {};
}

float Camera::aspect() const { return aspectOverride > 0 ? aspectOverride : ScreenW() / ScreenH(); }

namespace {

Mat4 ViewOf(const Pose& p) {
  // Rows: right, up and back (−forward), so that the camera looks down −z of view space.
  Vec3 back = -p.forward;
  Mat4 v;
  const Vec3 rows[3] = {p.right, p.up, back};
  for (int r = 0; r < 3; ++r) {
    v.at(r, 0) = rows[r].x;
    v.at(r, 1) = rows[r].y;
    v.at(r, 2) = rows[r].z;
    // Moves the camera's own position to the origin. For a camera at z = -10 looking along +z, the
    // back row gives -10, so the world origin lands 10 units in front, at view z = -10.
    v.at(r, 3) = -Vec3::Dot(rows[r], p.pos);
  }
  return v;
}

}  // namespace

Mat4 Camera::viewMatrix() const { return ViewOf(PoseOf(*this)); }

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return Mat4::Orthographic(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                              nearClip, farClip);
  return Mat4::Perspective(fieldOfView, a, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ProjectorNow()(world); }

Camera::Projector Camera::ProjectorNow() const {
  Projector out;
  out.screenW = ScreenW();
  out.screenH = ScreenH();
  const Node* n = node();
  // With no node the matrix is built anew each time; the default `pos` and `forward` match the
  // fallback pose.
  if (!n) {
    out.viewProjection = projectionMatrix() * ViewOf(PoseOf(*this));
    return out;
  }
  // The key holds everything the matrix depends on. A new setting that affects the projection must
  // be added here and to the comparison, or a stale matrix is reused. Screen size counts only
  // through the aspect; the pixel sizes above are read afresh.
  ScreenMemo key;
  key.rot = n->rotation();
  key.pos = n->position();
  key.aspect = aspect();
  key.fieldOfView = fieldOfView;
  key.orthographicSize = orthographicSize;
  key.nearClip = nearClip;
  key.farClip = farClip;
  key.orthographic = orthographic;
  ScreenMemo& m = screenMemo_;
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
  if (!m.valid || !same(m.pos, key.pos) || !same(m.rot, key.rot) || !same(m.aspect, key.aspect) ||
      !same(m.fieldOfView, key.fieldOfView) || !same(m.orthographicSize, key.orthographicSize) ||
      !same(m.nearClip, key.nearClip) || !same(m.farClip, key.farClip) || m.orthographic != key.orthographic) {
    // The pose once: the view matrix is built from the same one.
    Pose p{key.pos, key.rot.Rotate({1, 0, 0}), key.rot.Rotate({0, 1, 0}), key.rot.Rotate({0, 0, 1})};
    key.forward = p.forward;
    key.viewProjection = projectionMatrix() * ViewOf(p);
    key.valid = true;
    m = key;
  }
  out.viewProjection = m.viewProjection;
  out.pos = m.pos;
  out.forward = m.forward;
  return out;
}

Vec3 Camera::Projector::operator()(Vec3 world) const {
  // Depth is measured along the camera's forward axis rather than taken from clip space, so it is
  // in world units for both projections.
  float depthAlong = Vec3::Dot(world - pos, forward);
  float w = 1;
  Vec3 clip = viewProjection.Project(world, &w);
  // A point level with the camera has w near 0 in perspective; this keeps the sign and avoids
  // dividing by zero.
  if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
  Vec3 ndc = clip / w;
  // Maps -1..1 to 0..size: at width 800, an x of 0.5 gives pixel 600.
  return {(ndc.x + 1) * 0.5f * screenW, (ndc.y + 1) * 0.5f * screenH, depthAlong};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Pose p = PoseOf(*this);
  float nx = screen.x / ScreenW() * 2 - 1, ny = screen.y / ScreenH() * 2 - 1;
  // Half the visible height at that depth: with a 60 degree view and depth 10, 10 × tan 30° is
  // about 5.77. Orthographic size does not change with depth.
  float halfH = orthographic ? orthographicSize : screen.z * std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float halfW = halfH * aspect();
  return p.pos + p.right * (nx * halfW) + p.up * (ny * halfH) + p.forward * screen.z;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Pose p = PoseOf(*this);
  Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClip});
  // Perspective rays fan out from the camera position, so nearClip must not be 0: the two points
  // would coincide and give no direction. Orthographic rays are all parallel.
  Vec3 dir = orthographic ? p.forward : (origin - p.pos).Normalized();
  return {origin, dir};
}

bool Camera::ScreenPointToPlane(Vec2 screen, Vec3* world, float planeY) const {
  Ray r = ScreenPointToRay(screen);
  float d = 0;
  if (!r.IntersectPlaneY(planeY, &d)) return false;
  if (world) {
    *world = r.GetPoint(d);
    // Set exactly, since GetPoint may be off by rounding.
    world->y = planeY;
  }
  return true;
}

Vec3 Camera::ScreenPointToGround(Vec2 screen, float planeY) const {
  Vec3 w;
  // A miss looks the same as a hit at the world origin; ScreenPointToPlane tells them apart.
  return ScreenPointToPlane(screen, &w, planeY) ? w : Vec3{};
}

Camera* Camera::main() {
  MainSlot& m = Main();
  return (m.camera && m.node.get()) ? m.camera : nullptr;
}

void Camera::SetMain(Camera* camera) {
  Main() = camera ? MainSlot{camera, NodeRef(camera->node())} : MainSlot{};
}

std::vector<Camera*> Camera::All() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->node() && !c->node()->destroyed()) out.push_back(c);
  // The registry is in construction order, and removal keeps that order, so the sort must be
  // stable for ties to follow it.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

}  // namespace unpark

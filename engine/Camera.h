#pragma once
// A camera on a node: it sits at the node's world position and looks along the node's forward (+z),
// with the node's up (+y) up on screen and its right (+x) to the right.
//
// Matrices follow OpenGL: view space is right-handed and looks down -z, the projection maps the view
// frustum to clip space with NDC x, y, z all in [-1, 1] (z = -1 at the near plane). Because nodes look
// along +z, the view matrix is the inverse of the camera's world transform followed by a mirror of z;
// its determinant is -1, so the renderer sees triangle winding flipped relative to world space.
// A renderer can upload viewMatrix() and projectionMatrix() (column-major) as they are.
//
// Screen points are pixels with the origin at the bottom left of the screen (Screen::width/height);
// a screen point's z is the depth in world units in front of the camera (along its forward).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace unpark {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
  // Distance along the ray to the horizontal plane y = planeY; false when parallel or behind.
  bool IntersectPlaneY(float planeY, float* distance) const;
};

class Camera : public CopyableComponent<Camera> {
 public:
  Camera();
  Camera(const Camera& o);
  Camera& operator=(const Camera&) = delete;
  ~Camera() override;
  std::string TypeName() const override { return "Camera"; }

  bool orthographic = false;
  float fieldOfView = 60;       // vertical, degrees (perspective)
  float orthographicSize = 5;   // half the visible height in world units (orthographic)
  float nearClip = 0.3f;
  float farClip = 1000;
  float aspectOverride = 0;     // width / height; 0 takes it from Screen
  int depth = 0;                // draw order between cameras, lower first

  float aspect() const;
  Mat4 viewMatrix() const;        // world → view (OpenGL view space)
  Mat4 projectionMatrix() const;  // view → clip (OpenGL)
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  // World point → screen pixels (origin bottom left); z = depth in front of the camera (negative:
  // behind it, where x and y mean nothing).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // WorldToScreenPoint for many points in a row, with the camera and the screen not changing
  // meanwhile: the matrix and pose are worked out once. The points come out the same to the bit.
  struct Projector {
    Mat4 viewProjection;
    Vec3 pos, forward{0, 0, 1};
    float screenW = 1, screenH = 1;
    Vec3 operator()(Vec3 world) const;
  };
  Projector ProjectorNow() const;
  // Screen pixels plus a depth (world units in front of the camera) → world point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The ray from the near plane through a screen point, away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;
  // Where the ray through a screen point meets the plane y = planeY; false when it never does.
  bool ScreenPointToPlane(Vec2 screen, Vec3* world, float planeY = 0) const;
  Vec3 ScreenPointToGround(Vec2 screen, float planeY = 0) const;  // (0,0,0) when there is no hit

  // The main camera, held weakly: null once its node is destroyed or it was never set.
  static Camera* main();
  static void SetMain(Camera* camera);
  // Every live camera, sorted by depth (ties in creation order).
  static std::vector<Camera*> All();

 private:
  // WorldToScreenPoint's matrix and what it was made from, compared bit for bit: a frame asks for
  // the screen points of many bubbles through a camera that did not move.
  struct ScreenMemo {
    Vec3 pos;
    Quat rot;
    float aspect = 0, fieldOfView = 0, orthographicSize = 0, nearClip = 0, farClip = 0;
    bool orthographic = false;
    bool valid = false;
    Vec3 forward;
    Mat4 viewProjection;
  };
  mutable ScreenMemo screenMemo_;
};

}  // namespace unpark

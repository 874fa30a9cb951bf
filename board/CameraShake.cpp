/*
 * Works out a fading two-axis wiggle from time alone and plays it on the main camera through a
 * timed callback, which places the camera from its starting point at each step, so offsets never
 * add up.
 */
#include "board/CameraShake.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "framework/UIBase.h"

namespace unpark {

ShakeOffset CameraShakeAt(float t) {
  if (t <= 0 || t >= kCameraShakeSeconds) return {0, 0};
  // A fixed wiggle that dies away: no random draw, so a replay looks the same.
  float k = 1 - t / kCameraShakeSeconds;
  // Squaring makes the fade quick: halfway through, k is 0.5 and fade 0.0015, a quarter of the
  // full 0.006.
  float fade = k * k * 0.006f;
  return {fade * std::sin(t * 2 * kPi * 18), fade * std::sin(t * 2 * kPi * 13 + 1.3f)};
}

void ShakeCamera(Node* owner, float strength) {
  Camera* cam = Camera::main();
  if (!cam || !owner) return;
  NodeRef camNode(cam->node());
  Node* n = camNode.get();
  const Vec3 home = n->localPosition;
  const float distance = home.Length() * strength;
  const Vec3 right = n->rotation().Rotate({1, 0, 0}), up = n->rotation().Rotate({0, 1, 0});
  UIBase::AddTimePr([camNode, home, distance, right, up](float p) {
    Node* c = camNode.get();
    if (!c) return;
    ShakeOffset o = CameraShakeAt(p * kCameraShakeSeconds);
    c->localPosition = home + right * (o.right * distance) + up * (o.up * distance);
  }, kCameraShakeSeconds, owner);
}

}  // namespace unpark

#pragma once
// A short shake of the main camera when something goes wrong on the board. Only the view moves:
// the camera comes back to where it was, and the pieces never notice.
namespace unpark {

class Node;

// Shakes for a quarter of a second; `owner` going (a rebuilt board) ends the shake at once.
void ShakeCamera(Node* owner, float strength = 1.0f);

// The offset along the camera's right and up at `t` seconds into the shake, in units of the
// camera's distance to the board; zero at the start and from the end on.
struct ShakeOffset {
  float right, up;
};
ShakeOffset CameraShakeAt(float t);
constexpr float kCameraShakeSeconds = 0.25f;

}  // namespace unpark

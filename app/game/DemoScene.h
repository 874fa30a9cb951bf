#pragma once
// A stand-in level built in code, until the level simulation can open real levels: a walled lot
// with park lines, cars of the four sizes, barriers, boxes, posts, pedestrians, the road ring with
// its gate pole, some scenery, the light, the camera and a small in-level bar. Screenshots and the
// render benchmark use it. Remove once "--level" opens real maps.
#include <string>

namespace unpark {

class Node;

struct DemoSceneOptions {
  int width = 6;    // lot columns
  int height = 8;   // lot rows
  int cameraType = 0;  // 0 angled, 1 top-down
  bool ui = true;
};

class DemoScene {
 public:
  // Builds under the active scene. Cars are named "car_0", "car_1", ...
  static void Build(const DemoSceneOptions& options);
  // "demo" (6 × 8), "demo-big" (20 × 20, about a hundred pieces); false for other keys.
  static bool OptionsForKey(const std::string& key, DemoSceneOptions* out);
  // Places the main camera for the lot size as the level code does: 0 angled, 1 top-down.
  static void PlaceCamera(int cameraType, int lotW, int lotH);
};

}  // namespace unpark

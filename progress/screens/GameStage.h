#pragma once
// What the game scene holds around the board: the sun, the main camera, the grass and the lot's
// ground, and a dresser that keeps the shadow reach and the painted lot edge in step with the level.
// The game scene and a level opened on its own both use it, so they look the same.
namespace unpark {

class Node;

class GameStage {
 public:
  // `board` carries the level controller (or gets it later); adds the surroundings to the scene.
  static void Build(Node* board);
};

}  // namespace unpark

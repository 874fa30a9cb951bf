#pragma once
// A car: a piece with a model that can swing away from its root on the road's arcs, a speed
// change in progress, and the road segments it covers.
#include <vector>

#include "board/Tile.h"

namespace unpark {

class Car : public Tile {
 public:
  float modelDiffZ = 0;
  std::vector<int32_t> onroadIdxs;
  bool bWaitToOut = false;
  std::vector<NodeRef> trailings;
  NodeRef tarCar;
  NodeRef traTail;
  NodeRef tlBar;
  NodeRef tlLoop;  // the small time bar's root, placed over the car
  bool bGatePole = false;
  float startSpeed = 0;
  float targetSpeed = 0;
  float curSpedd = 0;
  float acceleration = 0;
  bool bTouchLock = false;

  // The model's heading; the arcs turn the model, not the root.
  float modelAngle = 0;

  std::string TypeName() const override { return "Car"; }
  void OnDestroy() override;

  void InitCar();
  void SetAcceleration(float _startSpeed, float _targetSpeed, float _distance);
  bool IsFrontOut() const { return modelAngle == moveAngle; }
  void ResetCarToModel();
  void AddTimeLoop();
  void DelTimeLoop();
  // Puts the small time bar over the car's "top" anchor where the car is now.
  void PlaceTimeLoop();

  // The model node ("car" under the root), its local offset and its world position on the ground.
  Node* Model() const;
  float ModelLocalZ() const;
  Vec3 ModelWorldPos() const;
  void SetModelWorldPos(Vec3 world);
  void SetModelAngle(float deg);
};

}  // namespace unpark

#pragma once
// One piece on the lot: its type, anchor cell, heading and the geometry the motion tests with.
// Cars use the subclass Car. The piece's own node carries the heading; `angle` mirrors it exactly,
// because every rule compares headings with 0, 90, 180 or 270.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/GameRecord.h"
#include "board/PieceLayers.h"
#include "board/Types.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace unpark {

class Tile : public Behaviour {
 public:
  // The last piece id given out in this World: ids are unique in a running game and never reused.
  static int32_t& s_tileid();

  // A piece has no per-frame work of its own (the level controller moves it): it costs the
  // frame's behaviour pass nothing.
  Tile() { SetResting(true); }

  EmTType emtt = EmTType::NULL_;
  int32_t oid = 0;
  int32_t idx = -1;
  int32_t tcolor = 0;
  std::optional<std::vector<int32_t>> rs;
  int32_t rsIdx = 0;
  float rsStopTime = 0;
  int64_t rsCollidercarTurnTime = 0;
  std::vector<NodeRef> nullTiles;
  EmMStatus emms = EmMStatus::NULL_;
  float moveAngle = 0;
  int32_t roadIdx = 0;
  NodeRef traModel;
  NodeRef traFace;
  NodeRef traTop;
  Vec3 posBall{};
  Vec3 oldPos{};
  bool shallRemove = false;
  Vec2 ccpos{};
  float ccAngle = 0, ccTargetAngle = 0, ccradius = 0, ccStartArclen = 0, ccTargetArclen = 0;
  bool ccClockwise = true;
  float slStartDis = 0, slTargetDis = 0;
  bool bChristmasCar = false;
  bool bCoverWaterSpray = false;
  RectF _rCollider{};
  NodeRef _pillarmode0, _pillarmode1;
  int32_t _pillaranimcount = -1;

  // The heading in degrees, clockwise from +z; kept equal to the node's rotation about y.
  float angle = 0;

  std::string TypeName() const override { return "Tile"; }
  void OnDestroy() override;

  // `rec` names the skins of cars and pedestrians; other pieces have none to read.
  virtual void Init(EmTType _emtt, int32_t _idx, float _angle, int32_t _tcolor, const std::vector<int32_t>& _rs,
                    const GameRecord& rec = GameRecord{});
  void SkinUp(const GameRecord& rec);

  // --- kinds ---
  bool IsNull() const { return emtt == EmTType::NULL_; }
  bool IsCar() const { return IsCarType(emtt); }
  bool IsRole() const { return emtt == EmTType::ROLE0; }
  bool IsBarrier() const { return IsBarrierType(emtt); }

  // --- geometry ---
  Vec3 position() const;
  void SetPosition(Vec3 p);
  void SetAngle(float deg);
  Vec2 GetGridSize() const;
  S4Side Get4Side() const;
  RectF GetRectCollider();
  bool IsCollider(const RectF& rect) { return GetRectCollider().Overlaps(rect); }
  static bool IsCollider(const RectF& rect0, const RectF& rect1) { return rect0.Overlaps(rect1); }
  bool IsColliderPoint(float x, float z) { return GetRectCollider().Contains(x, z); }
  void MoveDirDiff(float va);

  // --- posts ---
  bool IsBePillar(int i) const;
  bool IsPillarsCollider(const RectF& rect) const;
  S4Side GetPillars4Side() const;
  void PillarAnim();

  // --- presentation that carries state ---
  void PlayFace(const std::string& name);
  void RemoveFace();
  void UpdateFace(const PieceLayers::Projection& projection);
  bool IsBeFace() const { return static_cast<bool>(traFace); }
  void PlayColliderAnim(float dir);
  void PlayAnim(const std::string& name, float speed = 0);
  void UpBuffEff(const std::string& typeName);
  bool IsBuffEff() const;
  // Debris where the piece stands; `func` runs 2 s later (while the piece's parent lives).
  void CrushEff(const std::string& typeName, std::function<void()> func);

  Node* node_() const { return node(); }

 protected:
  // The node the piece's animations play on; null when it has none.
  Node* AnimRoot() const;
};

}  // namespace unpark

#pragma once
// The level controller: the board of the running level, its pieces in one list per kind, the
// limits and the end flags. One class; each subsystem defines its own members in its own file:
// board/ the grid, set-up, swipe and outcome; traffic/ the per-frame update, cars, road and
// hazards. board/ code never calls a traffic/ member except those defined in traffic/GameFrame.cpp,
// which holds the class's key function and is therefore linked wherever a Game exists.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/Car.h"
#include "board/GameRecord.h"
#include "board/Tile.h"
#include "board/Types.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "tables/MapTile.h"

namespace unpark {

class Roads;
struct ModelTemplate;

// What the first effective ending of a level asked for, and when it was shown.
struct GameResult {
  bool win = false;
  int loseType = -1;
  int stars = 0;
  float delay = 0;
  int64_t calledAt = -1;  // frame of the ToResult call
  int64_t shownAt = -1;   // frame the result was shown (-1 while pending)
};

class Game : public Behaviour {
 public:
  // The per-frame update comes first among the virtuals: it is the class's key function.
  void Update(float dt) override;
  void Start() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "Game"; }

  // --- fields, in declaration order ---
  EmLvType emlvt = EmLvType::ORDINARY;
  int32_t maplv = 0;
  // The player's record as this level read it when it was built (a start or a reset).
  GameRecord playerRecord;
  int32_t lvwidth = 0, lvheight = 0;
  bool bEnd = false, bDelayEnd = false, bBestOutCar = false;
  std::vector<Tile*> mNulltiles;
  std::vector<Car*> mCars;
  std::vector<Tile*> mBarriers, mBoxs, mRoles, mCovers, mPillars;
  NodeRef tralight;
  Roads* roads = nullptr;
  int32_t remainStep = -1;
  float remainTime = 0;
  NodeRef gameui;
  int32_t cameratype = 0;
  int32_t pressCarOid = -1;
  Vec2 pressPosition{};

  static float& s_gcdr();
  // Model key → loaded model; a key whose load failed maps to null. Never emptied.
  static std::map<std::string, std::shared_ptr<const ModelTemplate>>& s_loadpre();

  // --- grid arithmetic and lookups (board/GameGrid.cpp) ---
  Vec3 GetTilePosWithTile(const Tile* tile) const;
  Vec3 GetTilePosWithIdx(int32_t idx) const;
  Vec2 GetTileXYWithGPos(Vec3 pos3, Vec2 sgrid) const;
  S4Side GetMapTile4Side() const;
  Tile* FindTileWithOid(int32_t oid) const;
  Tile* FindTileWithTIdx(int32_t tIdx) const;
  Car* FindCarWithOid(int32_t oid) const;
  Tile* FindTileNullWithIdx(int32_t i) const;
  Tile* FindTileNullWithXY(int32_t x, int32_t y) const;
  // Empty when the footprint leaves the lot or covers an occupied cell.
  std::vector<Tile*> FindAreaNullTiles(int32_t idx, Vec2 sgrid) const;
  void RemoveTile(Tile* rtile);

  // --- set-up (board/GameSetup.cpp) ---
  static void LoadPre(const GameRecord& rec, const std::function<void()>& func);
  // The model keys and asset paths LoadPre loads for the record's skins, in load order.
  static std::vector<std::pair<std::string, std::string>> ModelTable(const GameRecord& rec);
  static std::shared_ptr<const ModelTemplate> FindPreWithKey(const std::string& key);
  // The model for a piece type, falling back to "tile_null" with an error line.
  static std::shared_ptr<const ModelTemplate> FindPreWithTType(EmTType emtt);
  void ClearGame();
  void InitGame();
  void UpCamera(int type);
  Node* Tiles() const;
  // A type's footprint at heading 0.
  static Vec2 GetGridSize(EmTType e);
  Node* Board() const { return node(); }
  // The map handed over by whoever built the board (tools, tests), else the map store's current one.
  const MapTile* CurMap() const;
  const MapTile* givenMap = nullptr;

  // --- swipe (board/GameSwipe.cpp) ---
  bool OnPointerEvent(const PointerEvent& e);
  void OnPointerMove();
  // A press made while the cars are still appearing, applied when they have.
  struct _HeldPress {
    bool held = false;
    bool released = false;
    Vec2 from{}, to{};
  };
  _HeldPress heldPress;
  void _PressAt(Vec2 screen);
  // The pressed car's way for a pointer at p; launches it when the flick says one.
  void _SwipeTo(Car* car, Vec2 p);
  void _ApplyHeldPress();
  static float angle_360(Vec2 from, Vec2 to);

  // --- outcome and limits (board/GameOutcome.cpp) ---
  void InitTop();
  void ToResult(bool win, float delay, int loseType);
  int StarsFor(int steps) const;
  GameResult result;      // the first effective ending of the current level
  // Each piece with the index of the map record it was made from, in the order they were made.
  std::vector<std::pair<int, CompRef<Tile>>> mRecordPieces;
  bool hasResult = false;
  // Opens the results screen; tools and tests leave it empty.
  static std::function<void(bool win, int stars, int loseType)>& s_showResult();
  // Cars still on the lot or its edge when the last result was shown (-1 before any), for the
  // words of the defeat window.
  static int& s_carsLeftAtEnd();

  // --- traffic bridge (traffic/GameFrame.cpp) ---
  void _InitTraffic();
  void _InitScenery();
  // The largest distance, in segments, of the cars' entered segments before the exit gate.
  int _MaxGateDistance() const;
  void PlayGiftBox(Car* car);
  // "show_bestoutcar": turns the showcase on.
  void _StartBestOut();

  // --- cars (traffic/CarMotion.cpp) ---
  void UpdateCar(float dt);
  float _StepFor(Car* car, float dt);
  void _UpdatePark(Car* car, float step);
  void _UpdateBall(Car* car, float step);
  void _ParkCollider(Car* car, Tile* tile);
  void _ColliderEff(Car* sTile, Tile* tTile, const std::string& path, float posDiff);
  void _ThrowFly(Car* car, Tile* box);
  void _SweepCars();

  // --- road (traffic/RoadMotion.cpp) ---
  void _EnterRoadStep(Car* car);
  bool _BeEnterRoad(Car* opcar) const;
  float _getRoutelen(int sidx, int tidx) const;
  bool _ProbeRoad(Car* car, int* k) const;
  void _UpdateWait(Car* car);
  void _UpdateOut(Car* car, float step);
  void _GoCurve(Car* car, float grid, Vec2 goDir, Vec2 backDir, float h, Vec3 P);
  void _ccArcBefore(Car* car, Vec2 ccpos, float ccradius, float turnAngle, bool clockwise);
  void _ccArcRun(Car* car, float arcspeed);
  void _UpdateRoad(Car* car, float step);
  void UpdateGatePole();
  void _AddMoveTime(Car* tile);
  void _SetTrailing(Car* car);

  // --- pedestrians, water jets, faces (traffic/Hazards.cpp) ---
  void UpdateRole(float dt);
  void UpdateCover();
  void _RoleParkCollider(Car* car, Tile* tile);
  void __ThrowFly(Car* flyCar, Tile* role);
  void _ThrowFly(Car* flyCar, Tile* cover, bool fromCover);
  void UpdateFace();

  // --- hint solver ---
  // Which car can be got out with the fewest moves, and the first move towards that. Works on a
  // snapshot of the occupancy (one _SSMI per cell); every planned move makes a new map.
  struct _SSMI {
    int32_t idx = -1;  // top-left cell of the piece covering the cell; -1 when empty
    int32_t oid = -1;  // that piece's oid; -1 when none
    _SSMI() = default;
    _SSMI(int32_t _idx, int32_t _oid) : idx(_idx), oid(_oid) {}
    bool operator==(const _SSMI&) const = default;
  };
  // H rows of W cells, [row][col], row 0 at the top.
  struct _SSMIMap {
    int32_t width = 0, height = 0;
    std::vector<_SSMI> cells;
    _SSMIMap() = default;
    _SSMIMap(int32_t w, int32_t h) : width(w), height(h), cells(size_t(w) * size_t(h)) {}
    _SSMI& at(int32_t row, int32_t col) { return cells[size_t(row) * size_t(width) + size_t(col)]; }
    const _SSMI& at(int32_t row, int32_t col) const { return cells[size_t(row) * size_t(width) + size_t(col)]; }
    bool operator==(const _SSMIMap&) const = default;
  };
  using Emmaps = std::shared_ptr<const _SSMIMap>;
  class _SSSOP {
   public:
    enum class EmRType : int32_t { OUT = 0, HINDER_CAR = 1, HINDER_BARRIER = 2, BAN_HINDER_CAR = 3, BAN_HINDER_BARRIER = 4 };
    CompRef<Tile> car;
    float angle = 0;
    int32_t fridx = 0;
    int32_t rtidx = 0;
    int32_t oid = 0;
    Emmaps emmaps;
    EmRType emrt = EmRType::OUT;
  };
  using SSSOPPtr = std::shared_ptr<_SSSOP>;
  using SSSOPChain = std::vector<SSSOPPtr>;
  using SSSOPChains = std::vector<SSSOPChain>;
  using Hinders = std::vector<std::pair<int32_t, Tile*>>;  // (cell idx, piece), nearest first
  using Noareas = std::set<std::string>;                    // "row_col" keys of protected cells
  using SSSOPInfos = std::vector<std::pair<int32_t, SSSOPChain>>;  // (piece oid, its moves)
  using SSSOPPair = std::pair<SSSOPPtr, SSSOPPtr>;                   // (first move, last move)

  SSSOPPtr cursssop, seekssop;  // the move the finger shows, and the last move of its plan

  // --- best-out showcase (traffic/BestOut.cpp) ---
  // The finger over the car to move next, kept up to date every half second while it is on.
  void InitBestOut();
  void _ShowBestOut();
  void _RemoveSSSOP();
  void _RefreshBestOut();
  bool _CarsRunningOnLot() const;
  // Where the finger slides, in canvas units (centred), and for how long; shown false when hidden.
  struct _FingerPath {
    bool shown = false;
    Vec3 from{}, to{};
    float slide = 0;
    bool unsettled = false;  // found while a car was still running: worked out again once none is
  };
  _FingerPath fingerPath;
  // Seconds ahead a pedestrian's walk is counted as taken: the time a player takes to follow the
  // finger (until the next refresh) and the car to pass.
  static constexpr float kHintRoleHorizon = 2.0f;
  // Marks in `map` every empty cell a pedestrian's body touches now or may touch within
  // kHintRoleHorizon seconds walking its route, as that pedestrian's.
  void _MarkRoleReach(_SSMIMap& map) const;
  // Whether a planned move can be followed now: the cells it sweeps, its own included, are out of
  // every pedestrian's reach and free of cars still leaving the lot.
  bool _HintMoveClear(const _SSSOP& m) const;

  // The answer: (first move, last move), both empty when no plan is found or the search ran out
  // of budget (then bHintIncomplete is set). `freePass` false skips the look for a car that is
  // free already, so tests can drive the search itself on any board.
  SSSOPPair FindMinStepOutCar(bool freePass = true);
  // The same answer by the plain, slow search; the fast one is checked against it.
  SSSOPPair FindMinStepOutCarReference(bool freePass = true);
  bool bHintIncomplete = false;
  // Makes a planned move on the board the way the hint sees it, with no motion: the piece leaves
  // the lot, or it stands at the move's target cell. Tools and tests walk a plan with it.
  void ApplyHintMove(const _SSSOP& m);
  // Budgets of one FindMinStepOutCar call: visited search nodes, and wall time in microseconds
  // (so a call never holds up a frame); <= 0: none.
  static int64_t& s_hintNodeBudget();
  static int64_t& s_hintTimeBudgetUs();

  Emmaps GetCurPutSSMI();
  static Emmaps _GetUPNewEmmaps(const Emmaps& emmaps, int32_t oldidx, int32_t newidx, int32_t oid, int32_t width,
                                int32_t height);
  bool _GetOutHinders(const Emmaps& emmaps, Tile* car, float angle, Hinders& outHinders, Noareas& outNoareas);
  void _SeekOutMinOpInfo(const Emmaps& emmaps, Car* car, SSSOPInfos& outSSSOPInfos);
  void ___FunSOMOI(const Emmaps& seekEmmaps, Car* car, float angle, SSSOPInfos& outSSSOPInfos);
  void _OpTileInfoNoArea(const Emmaps& emmaps, int32_t sidx, Tile* seekcar, const Noareas& noareas,
                         const SSSOPChain& inSssops, SSSOPChains& outSssopss);
  void _ToDelMoveHinder(const Emmaps& emmaps, int32_t sidx, Tile* car, float angle, const Noareas& noareas,
                        const SSSOPChain& inSssops, SSSOPChains& outSssopss);
  bool _GetOutNoareaInfo(const Emmaps& emmaps, int32_t sidx, Tile* car, float angle, const Noareas& noareas,
                         Hinders& outHinders, int32_t& outNewidx, bool& outOnecarover);
  static int _SumSSSFun(const SSSOPInfos& outSSSOPInfos);
  // The two directions a piece moves along: (0, 180) when it stands at 0 or 180, else (90, 270).
  static std::pair<float, float> _HintAxis(float heading);
  static std::string _NoareaKey(int32_t row, int32_t col);

 private:
  void _MakePiece(int record, const TileData& td, EmTType e, float h, bool raisedBox);
  void _ShowCars();
  void _LotClearedWatch();
  void _WinEffWatch();
  void _ShowResult(bool win, int loseType);
  void _StartSecondCountdown();
  void _StartFrameCountdown();
  void _StarBarWatch();
  void _StarBarFinish();
  // The third star flying from the moves to its place in the star bar; null when it cannot show.
  Node* _FlyStarTrail();
  // The in-level screen's side columns, faded out as a level ends and shown again as one starts.
  void _SetSideAlpha(float alpha);
  void _FadeSides();
  void _SpawnWinEff();
  void _ShowRescueBubbles();
  // The results window is the current pop-up (its buttons must stay pressable).
  static bool _ResultWindowShown();
  int listenerId_ = 0;
  int starTotal_ = 0;
  int starLastCount_ = -1;
  float starFill_ = 0;
  bool starEarned_[3] = {false, false, false};
  int appearLeft_ = 0;
  mutable NodeRef tilesNode_;  // the "tiles" child, as Tiles() found it last
  int64_t build_ = 0;  // counts builds, so a callback of an older level can tell
};

}  // namespace unpark

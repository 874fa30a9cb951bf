// Building a level from its map, clearing the board, the model cache and the camera.
#include <cmath>
#include <utility>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "board/LotFraming.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/model/ModelCache.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "framework/GameAnalytics.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "tables/MapConfig.h"

namespace unpark {

namespace {

// Swaps the named child for an empty one of the same name, dropping all that hung under it.
// Pointers to the old child must be looked up again. With the old name blanked, FindChild can only
// reach the new node.
Node* RecreateChild(Node* parent, const char* name) {
  if (Node* old = parent->FindChild(name)) {
    old->Destroy();
    old->name = "";  // destroyed nodes linger until the end of the frame
  }
  return Node::Create(name, parent);
}

// Back-out ease with overshoot s, as tweens use it.
float OutBack(float t, float s = 1.0f) {
  // With s = 1 the curve reaches 1 at t = 0.5, peaks near 1.037 at t = 2/3 and settles back to
  // exactly 1 at t = 1, so a car swells slightly past full size before it rests.
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

}  // namespace

Node* Game::Tiles() const {
  // Every moving car asks for it each frame, and the board's children include every live effect:
  // look it up by name only when the one found last has gone.
  Node* t = tilesNode_.get();
  // ClearGame destroys the old "tiles" node and blanks its name, so the remembered one fails here
  // and the new one is looked up. A failed lookup is remembered as null and tried again on the
  // next call.
  if (t && !t->destroyed() && t->parent() == node() && t->name == "tiles") return t;
  t = node()->FindChild("tiles");
  tilesNode_ = t;
  return t;
}

// A map handed in directly wins over the map store. Null when the store has none for this level
// either, which InitGame checks for.
const MapTile* Game::CurMap() const {
  return givenMap ? givenMap : MapConfig::Ins().FindMapWithTypeIdx(emlvt, maplv);
}

// Id 0 stands for no listener, so a second call does nothing.
void Game::OnDestroy() {
  if (listenerId_) Input::RemoveListener(listenerId_);
  listenerId_ = 0;
}

// Puts in place what outlives a single level: child nodes, ground body, screen, pointer listener
// and event handlers. The closing start_game builds the first level, so it must come after its
// handler is registered.
void Game::Start() {
  Node* board = node();
  for (const char* name : {"parkplane", "parklines", "nulltiles", "tiles", "roads", "scenerys"})
    if (!board->FindChild(name)) Node::Create(name, board);
  if (Node* plane = board->FindChild("parkplane"); plane && !plane->GetComponent<Rigidbody>()) {
    // The ground that thrown cars and boxes land on.
    auto* rb = plane->AddComponent<Rigidbody>();
    // Centred 0.1 below the node and 0.2 high, the box has its top face at y = 0, the height the
    // tiles are placed at.
    rb->SetBox({10, 0.2f, 10}, {0, -0.1f, 0});
    rb->SetMass(0);
  }
  // The game scene hands the board its in-level screen; otherwise the board makes its own.
  if (!gameui) {
    Node* canvas = Scenes::Active().FindRoot("uiroot");
    if (!canvas) canvas = Canvas::Create("uiroot");
    // Tools and tests run the board without the in-level screen's behaviour.
    Node* ui = UIBehaviourRegistry::Has("GameUI") ? UITemplates::Instantiate("prefabs/gameui", canvas) : nullptr;
    if (ui) {
      ui->name = "gameui";
      gameui = ui;
    }
  }
  listenerId_ = Input::AddListener(0, [self = CompRef<Game>(this)](const PointerEvent& e) {
    Game* g = self.get();
    return g ? g->OnPointerEvent(e) : false;
  });
  Game* self = this;
  // Each build reads the record once; a reset keeps the level but takes the record as it is now.
  LocalEvent::On("start_game", "Game::OnStartGame", [self] {
    self->playerRecord = GameRecord::Read();
    self->emlvt = self->playerRecord.emlvt;
    self->maplv = self->playerRecord.lv;
    self->ClearGame();
    // InitGame runs as the load's callback, since it instantiates templates for every marker and
    // piece.
    LoadPre(self->playerRecord, [self] { self->InitGame(); });
  }, board);
  LocalEvent::On("reset_game", "Game::OnResetGame", [self] {
    self->playerRecord = GameRecord::Read();
    self->ClearGame();
    LoadPre(self->playerRecord, [self] { self->InitGame(); });
  }, board);
  LocalEvent::On("result_game", "Game::OnResultGame", [self](bool win) {
    self->bEnd = false;
    self->ToResult(win, 0, -1);
  }, board);
  GameBus::Send("start_game");
}

// Empties the board for the next build. InitGame appends to these lists and expects them empty;
// parkplane, roads and scenerys stay in place.
void Game::ClearGame() {
  // The appearance timers of _ShowCars carry the number they started with. Without the step, a car
  // of the old level could count down appearLeft_ for the new one and release its touch lock
  // early.
  ++build_;
  mNulltiles.clear();
  mCars.clear();
  mBarriers.clear();
  mBoxs.clear();
  mRoles.clear();
  mCovers.clear();
  mPillars.clear();
  mRecordPieces.clear();
  Node* board = node();
  RecreateChild(board, "nulltiles");
  RecreateChild(board, "tiles");
  RecreateChild(board, "parklines");
  // Boosters still running belong to the level being cleared.
  RecreateChild(board, "boosters");
  UIBase::DelTime(board, "remainTime");
  UIBase::DelTime(board, "game_win_eff_time");
  UIBase::DelTime(board, "starbarTime");
  pressCarOid = -1;
  heldPress = {};
  // A result that was pending when the board was cleared will never be shown to release this.
  TouchLocks::Unlock("out_car_success_lock");
  GameBus::Send("remove_finger", false);
}

// Turns one map record into a node with a Tile or Car on it, places it, marks the cells it covers
// and files it in the list of its kind. A type without a template is logged and skipped, and the
// rest of the level still builds. With raisedBox the piece sits one unit higher and claims no
// cells, as the box below it already has them.
void Game::_MakePiece(int record, const TileData& td, EmTType e, float h, bool raisedBox) {
  auto tpl = FindPreWithTType(e);
  if (!tpl) {
    Log::Error(std::string("找不到预制体类型：") + EmTTypeName(e));
    return;
  }
  Node* n = ModelCache::Instantiate(*tpl, Tiles());
  if (!n) return;
  Tile* t = IsCarType(e) ? n->AddComponent<Car>() : n->AddComponent<Tile>();
  // Only a CAR1 that InitGame swapped for the gift is marked; a CAR4 written in the map itself is
  // not.
  t->bChristmasCar = td.emtt == EmTType::CAR1 && e == EmTType::CAR4;
  t->Init(e, td.idx, h, td.color, td.rs, playerRecord);
  Vec3 p = GetTilePosWithTile(t);
  if (raisedBox) p.y += 1;
  t->SetPosition(p);
  // Ties the piece to its map record. A BOX2 leaves two entries with the same record number, the
  // lower box first.
  mRecordPieces.emplace_back(record, CompRef<Tile>(t));
  if (!raisedBox) {
    // Each covered marker takes the piece's type and the record's idx, not its own cell number: a
    // car at idx 12 leaves 12 in all of its cells. The piece keeps the marker nodes in turn.
    auto cells = FindAreaNullTiles(td.idx, t->GetGridSize());
    for (Tile* m : cells) {
      m->emtt = e;
      m->idx = td.idx;
      t->nullTiles.push_back(m->node());
    }
  }
  if (IsCarType(e)) {
    auto* rb = n->AddComponent<Rigidbody>();
    Vec2 g = GetGridSize(e);
    // The body is a tenth smaller than the footprint, so cars in neighbouring cells do not touch:
    // a 1 by 2 footprint gets a 0.9 by 1.8 box. Half its height up, it stands on the ground.
    rb->SetBox({g.x * 0.9f, 1.0f, g.y * 0.9f}, {0, 0.5f, 0});
    rb->SetMass(1);
    static_cast<Car*>(t)->InitCar();
    mCars.push_back(static_cast<Car*>(t));
  } else if (t->IsBarrier()) {
    mBarriers.push_back(t);
  } else if (e == EmTType::BOX1 || e == EmTType::BOX2) {
    auto* rb = n->AddComponent<Rigidbody>();
    rb->SetBox({0.9f, 0.9f, 0.9f}, {0, 0.45f, 0});
    // Kinematic, so gravity and knocks leave the box where it stands while this is set.
    rb->SetKinematic(true);
    mBoxs.push_back(t);
  } else if (e == EmTType::ROLE0) {
    mRoles.push_back(t);
  } else if (e == EmTType::COVER) {
    mCovers.push_back(t);
    CompRef<Tile> cover(t);
    CompRef<Game> game(this);
    auto spray = [cover, game] {
      Tile* c = cover.get();
      Game* g = game.get();
      if (c && g && !g->bEnd) c->PlayAnim("fence");
    };
    // The first spray comes 3 to 5 seconds in, at random so that several covers do not go off
    // together; after it the cover repeats every 5 seconds. Once bEnd is set the timer still fires
    // but plays nothing.
    UIBase::AddTime(
        [n, spray] {
          spray();
          UIBase::AddTime(spray, 5.0f, n, "cover_cycle", true, false);
        },
        3 + GameModel::RandomFloat(0, 2), n, "cover_first", true, true);
  } else if (e == EmTType::PILLAR) {
    t->_pillarmode0 = n->FindChild("model0");
    t->_pillarmode1 = n->FindChild("model1");
    mPillars.push_back(t);
    t->PillarAnim();
  }
}

Vec2 Game::GetGridSize(EmTType e) {
  const TypeInfo& i = GetTypeInfo(e);
  return {float(i.w), float(i.h)};
}

// Builds the level on a board ClearGame has emptied: markers first, since pieces write into them,
// then the pieces, then the car entrance, traffic, camera and watchers. Without a map it logs and
// returns with the board left empty.
void Game::InitGame() {
  bEnd = false;
  bDelayEnd = false;
  hasResult = false;
  result = GameResult{};
  const MapTile* map = CurMap();
  if (!map) {
    Log::Error("Game: no map for level " + MapConfig::LevelKey(emlvt, maplv));
    return;
  }
  lvwidth = map->width;
  lvheight = map->height;
  const int W = lvwidth, H = lvheight;
  Node* board = node();
  // For a plane 10 units wide this gives W + 3 by H + 3, so the ground reaches 1.5 units past the
  // lot on each side.
  if (Node* plane = board->FindChild("parkplane")) plane->localScale = {W / 10.0f + 0.3f, 1, H / 10.0f + 0.3f};

  // Park lines along the top and bottom rows.
  int n = (W - 2 + 1) / 2;
  // n is (W - 1) / 2 rounded down: 3 for W = 7 but 2 for W = 6, so lots narrower than 7 cells get
  // no lines.
  if (n >= 3)
    if (auto line = FindPreWithKey("parkline")) {
      Node* lines = board->FindChild("parklines");
      // Keeps the row centred for odd widths: W = 9 and W = 10 both place four lines at x = -3,
      // -1, 1 and 3.
      float o = W % 2 == 1 ? -0.5f : 0;
      // The bottom row is drawn only for lots more than 7 cells high.
      for (int pass = 0; pass < (H > 7 ? 2 : 1); ++pass)
        for (int i = 0; i < n; ++i) {
          Node* l = ModelCache::Instantiate(*line, lines);
          l->SetLocalEulerAngles({0, pass == 0 ? 90.0f : 270.0f, 0});
          float z = H / 2.0f - 2.11f;
          l->localPosition = {o + 2 * i + 2 - W / 2.0f, 0.001f, pass == 0 ? z : -z};
        }
    }

  // One empty-cell marker per cell, in cell order.
  Node* nullRoot = board->FindChild("nulltiles");
  auto nullTpl = FindPreWithKey("tile_null");
  // Cell (c, r) lands at index c + r * W, with row 0 at the top, on the +z side. In a 10 by 12
  // lot, c = 3 and r = 2 give index 23 at x = -1.5, z = 3.5.
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      Node* m = nullTpl ? ModelCache::Instantiate(*nullTpl, nullRoot) : Node::Create("nullTile", nullRoot);
      Tile* t = m->AddComponent<Tile>();
      t->Init(EmTType::NULL_, -1, 0, 0, {});
      // -1 marks a free cell until _MakePiece writes a record's idx here.
      t->idx = -1;
      t->SetPosition({c - W / 2.0f + 0.5f, 0, H / 2.0f - r - 0.5f});
      // The hidden label carries the cell index, for debugging a lot.
      if (Node* label = m->FindChild("txt")) label->GetOrAddComponent<UIText>()->text = std::to_string(c + r * W);
      mNulltiles.push_back(t);
    }

  // The seasonal gift car.
  int carCount = 0;
  std::vector<int32_t> car1s;
  for (const TileData& td : map->tiles) {
    if (IsCarType(td.emtt)) ++carCount;
    if (td.emtt == EmTType::CAR1) car1s.push_back(td.idx);
  }
  const GameRecord& rec = playerRecord;
  // Every condition must hold, and the chance is drawn only when those before it do: 0.5 with
  // fewer than 9 cars, otherwise 0.8.
  bool gift = emlvt == EmLvType::ORDINARY && maplv >= GameModel::christams_changeCar_lv &&
              rec.dailySock < GameModel::christams_dailySock &&
              GameModel::RandomFloat(0, 1) < (carCount < 9 ? 0.5f : 0.8f) && rec.sockSum < GameModel::christams_sockSum &&
              GameModel::IsChristmasActive(Clock::NowMs(), Clock::Wall().LocalOffsetMinutes(Clock::NowMs()));
  int t = GameModel::RandomInt(0, static_cast<int>(car1s.size()));
  // An empty list clears the flag, so the loop below never indexes into it.
  bool giftPending = gift && !car1s.empty();

  for (size_t ri = 0; ri < map->tiles.size(); ++ri) {
    const TileData& td = map->tiles[ri];
    const int record = static_cast<int>(ri);
    // Turns the map's angle the other way round and wraps it into 0 to 359: 90 becomes 270, 0
    // stays 0 and -90 becomes 90.
    float a = float((360 - td.angle % 360 + 360) % 360);
    EmTType e = td.emtt;
    // On the border this barrier takes its angle from the side it stands on, not from the map. The
    // top and bottom rows are tested so that a top corner counts as top; inside the lot the map's
    // angle stays.
    if (e == EmTType::BARRIER5) {
      int c = td.idx % W, r = td.idx / W;
      if (r == 0) a = 90;
      else if (c == W - 1) a = 0;
      else if (r == H - 1) a = 270;
      else if (c == 0) a = 180;
    }
    if (e == EmTType::CAR1 && giftPending && td.idx == car1s[static_cast<size_t>(t)]) {
      e = EmTType::CAR4;
      // One gift a level: later records stay as they are, even with the same idx.
      giftPending = false;
    }
    _MakePiece(record, td, e, a, false);
    if (e == EmTType::BOX2) _MakePiece(record, td, e, a, true);
  }

  _ShowCars();
  InitTop();
  _InitTraffic();

  Game* self = this;
  LocalEvent::On("upcamera", "Game::OnUpCamera", [self](int type) { self->UpCamera(type); }, board);
  LocalEvent::On("lot_band", "Game::OnLotBand", [self] { self->UpCamera(self->cameratype); }, board);
  // Sent once lvwidth and lvheight are the new map's and the handler above is registered, as
  // UpCamera frames the lot from them.
  GameBus::Send("upcamera", cameratype);
  if (Node* light = tralight.get()) light->SetLocalEulerAngles({116, 59, 372});
  _SetSideAlpha(1);

  UIBase::AddTime([self] { self->_LotClearedWatch(); }, 0.05f, board, "out_car_success_time");
  UIBase::AddTime([self] { self->_WinEffWatch(); }, 0.3f, board, "game_win_eff_time");
  LocalEvent::On("game_win_eff", "Game::OnWinEff", [self] {
    self->_SpawnWinEff();
    GameBus::PlaySound("win");
  }, board);
  LocalEvent::On("show_bestoutcar", "Game::OnShowBestOut", [self] { self->_StartBestOut(); }, board);
  if (rec.noviceLv1Pending || rec.noviceLv2Pending || rec.noviceLv3Pending)
    UIBase::AddTime([] { GameBus::Send("show_bestoutcar"); }, 0.8f, board, "bestout_novice", true, true);
  // The box hint is asked for; the record remembers it once its pop-up has really opened.
  LocalEvent::On("show_boxnovice", "Game::OnShowBoxNovice", [self] {
    if (!self->playerRecord.isShowBoxNovice && !self->mBoxs.empty()) GameBus::Send("open_boxnovice");
  }, board);
  if (rec.ordinarylv < 3 || !rec.canSignToday) GameBus::Send("show_boxnovice");
  // One skin id or a list of them.
  LocalEvent::On("skin_up", "Game::OnSkinUp", [self](EventArg arg) {
    std::vector<int> ids;
    if (auto* one = std::get_if<int>(&arg)) ids.push_back(*one);
    else if (auto* many = std::get_if<std::vector<int>>(&arg)) ids = *many;
    // The pieces whose skin, as this level read the record, is one of the ids are dressed again.
    const GameRecord& r = self->playerRecord;
    LoadPre(r, nullptr);
    // The id's range tells the kind: up to 2000 cars, 2001 to 3000 scenery, 4001 to 5000 roles;
    // others are passed over. Id 2006 rebuilds the scenery only if skinscenery is 2006.
    for (int id : ids) {
      if (id <= 2000 && id == r.skincar)
        for (Car* c : self->mCars) c->SkinUp(r);
      if (id > 2000 && id <= 3000 && id == r.skinscenery) self->_InitScenery();
      if (id > 4000 && id <= 5000 && id == r.skinrole)
        for (Tile* p : self->mRoles) p->SkinUp(r);
    }
  }, board);
  Log::Info("Game---StartLevel " + std::to_string(int(emlvt)) + " " + std::to_string(rec.lv + 1));
  GameAnalytics::StartLevel(int(emlvt), rec.lv + 1);
}

// Hides each car, waits up to 0.3 seconds, then grows it to full size over 0.5. Touches stay
// locked until the last one is in.
void Game::_ShowCars() {
  TouchLocks::Lock("_ToShowAnim");
  appearLeft_ = static_cast<int>(mCars.size());
  // Without cars no timer would ever release the lock.
  if (appearLeft_ == 0) TouchLocks::Unlock("_ToShowAnim");
  int64_t build = build_;
  CompRef<Game> game(this);
  for (size_t i = 0; i < mCars.size(); ++i) {
    Node* n = mCars[i]->node();
    n->SetActive(false);
    float delay = GameModel::RandomInt(0, 30) / 100.0f;
    float from = GameModel::RandomInt(0, 30) / 100.0f;
    auto done = [game, build] {
      Game* g = game.get();
      // The build is compared before the countdown, so a stale timer changes nothing.
      if (g && g->build_ == build && --g->appearLeft_ == 0) {
        TouchLocks::Unlock("_ToShowAnim");
        // Another lock still held keeps the stored flick from launching a car.
        if (!TouchLocks::IsLocked()) g->_ApplyHeldPress();
      }
    };
    // Timers belong to the board, so a car destroyed meanwhile still counts as appeared.
    NodeRef car(n);
    UIBase::AddTime(
        [car, from, done, game] {
          Node* c = car.get();
          if (!c) return done();
          c->SetActive(true);
          c->localScale = Vec3{1, 1, 1} * from;
          UIBase::AddTimePr(
              [car, from, done](float p) {
                if (Node* cc = car.get()) cc->localScale = Vec3{1, 1, 1} * (from + (1 - from) * OutBack(p));
                // Outside the check on the node, so a car lost while growing is still counted.
                if (p >= 1) done();
              },
              0.5f, game.get() ? game->node() : nullptr);
        },
        delay, node(), "", true, true);
    // At most five sounds, for cars 0, 2, 4, 6 and 8, spaced 0.1 seconds apart.
    if (i % 2 == 0 && i <= 8) UIBase::AddTime([] { GameBus::PlaySound("lv_generate"); }, i * 0.05f, node(), "", true, true);
  }
}

// Type 1 looks straight down, type 0 from a tilt; another type moves nothing before the final fit.
// Both also set s_gcdr().
void Game::UpCamera(int type) {
  cameratype = type;
  Camera* cam = Camera::main();
  if (!cam) {
    Node* n = Scenes::Active().FindRoot("Main Camera");
    if (!n) n = Node::Create("Main Camera");
    cam = n->GetOrAddComponent<Camera>();
    Camera::SetMain(cam);
  }
  Node* cn = cam->node();
  const float W = float(lvwidth), H = float(lvheight);
  const float sw = float(Screen::width()), sh = float(Screen::height());
  auto round2 = [](float v) { return std::round(v * 100.0f) / 100.0f; };
  if (type == 1) {
    cn->SetLocalEulerAngles({90, 0, 0});
    // Zero on a 16:9 portrait screen. At a ratio of 2 it is about 0.22, which lifts the camera
    // over a lot 10 wide from 62.4 to about 70.9.
    float q = sh / sw - 1.7777778f;
    Log::Info("cscale - design " + std::to_string(q));
    cn->localPosition = {0, (2.4f * q + 3.9f) * (W + 6), 0};
    s_gcdr() = 0.08f * W + 0.6f;
  } else if (type == 0) {
    bool near = W * H < 405;
    Vec3 base = near ? Vec3{7.6f, 33, -22.5f} : Vec3{14.5f, 230, -150};
    cam->fieldOfView = near ? 26.0f : 30.0f;
    cn->localPosition = base;
    cn->SetLocalEulerAngles(near ? Vec3{54.27f, -19.12f, 2.07f} : Vec3{57.018f, -6.154f, 2.781f});
    // Needs the camera already at its base place, angle and field of view: the share of screen
    // width between two opposite corners decides how far to pull back. For a near lot, 1.2 gives a
    // factor of 1.45.
    Vec3 p1 = cam->WorldToScreenPoint({W / 2, 0, H / 2});
    Vec3 p2 = cam->WorldToScreenPoint({-W / 2, 0, -H / 2});
    float k = std::fabs(p1.x - p2.x) / sw;
    s_gcdr() = near ? round2(std::max(k + 0.25f, 1.3f)) : round2(k + 0.04f);
    cn->localPosition = base * s_gcdr();
    // Added after the camera is placed, so it changes only what readers of s_gcdr() get.
    if (!near) s_gcdr() += 1.6f;
  }
  // The placement above sizes the faces and bubbles; the view itself fits the lot between the bars.
  if (const LotBand& band = CurrentLotBand(); band.set) FrameLot(*cam, W, H, band);
}

}  // namespace unpark

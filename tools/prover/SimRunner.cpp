#include "tools/prover/SimRunner.h"

#include <cmath>

#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "framework/Framework.h"
#include "tables/MapConfig.h"

namespace unpark::prover {

namespace {
double R3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}
}  // namespace

SimRunner::SimRunner(const MapTile& map, uint64_t seed, float dt) : dt_(dt), backend_(dt, 720, 1280) {
  Framework::ResetForTests();
  Log::SetErrorToStderr(false);
  Engine::Get().SetBackend(&backend_);
  Screen::SetSize(720, 1280);
  TouchLocks::Reset();
  GameModel::Seed(seed);
  // Wall time follows the frames, so a run is the same every time.
  clock_ = std::make_shared<FixedClock>(int64_t(1717200000000));  // 2024-06-01 UTC
  wallMs_ = double(clock_->NowMs());
  Clock::SetWall(clock_);
  MapStore& store = MapConfig::Ins().mapTiles;
  store.clear();
  store.Put(map.key, map);
  GameRecord& rec = GameRecord::Cur();
  rec = GameRecord{};
  rec.emlvt = map.emlvt;
  rec.lv = map.lv;
  MapConfig::Ins().SetCurLevelSource(
      [] { return std::make_pair(GameRecord::Cur().emlvt, int32_t(GameRecord::Cur().lv)); });
  Node* boardNode = Node::Create("board");
  game_ = CompRef<Game>(boardNode->AddComponent<Game>());
  base_ = Time::frameCount();
}

SimRunner::~SimRunner() {
  // Every node goes before the map it was built from.
  Engine::Get().SetBackend(nullptr);
  Framework::ResetForTests();
  TouchLocks::Reset();
  MapConfig::Ins().mapTiles.clear();
}

void SimRunner::Frame() {
  Engine::Get().RunFrame(dt_);
  wallMs_ += double(dt_) * 1000.0;
  clock_->Set(static_cast<int64_t>(wallMs_));
  ++frames_;
  Game* g = game_.get();
  if (g && views_.empty() && !g->mRecordPieces.empty())
    for (auto& [record, ref] : g->mRecordPieces) views_.push_back(View{record, 0, 0, 0, -1, false, 0, 0, 0, ref});
  Snapshot();
}

void SimRunner::WaitReady(int maxFrames) {
  while (frames_ < maxFrames && (!game() || game()->mRecordPieces.empty() || !TouchFree())) Frame();
}

Tile* SimRunner::Piece(int record) const {
  if (Game* g = game_.get())
    for (auto& [r, ref] : g->mRecordPieces)
      if (r == record && ref) return ref.get();
  return nullptr;
}

bool SimRunner::Swipe(int tile, const std::string& dir) {
  Vec2 d;
  if (dir == "up") d = {0, 1};
  else if (dir == "right") d = {1, 0};
  else if (dir == "down") d = {0, -1};
  else if (dir == "left") d = {-1, 0};
  else return false;
  Tile* t = Piece(tile);
  Camera* cam = Camera::main();
  if (!t || !cam) return false;
  Vec3 sp = cam->WorldToScreenPoint(t->position());
  Vec2 p{sp.x, sp.y};
  Vec2 q = p + d * 40.0f;
  backend_.Down(p);
  Frame();
  backend_.Move(q);
  Frame();
  backend_.Up(q);
  return true;
}

bool SimRunner::ResultShown() const {
  Game* g = game_.get();
  return g && g->hasResult && g->result.shownAt >= 0;
}

bool SimRunner::TouchFree() const { return !TouchLocks::IsLocked(); }

void SimRunner::Snapshot() {
  for (View& v : views_) {
    Tile* t = v.ref.get();
    if (!t) continue;
    v.type = static_cast<int>(t->emtt);
    v.oid = t->oid;
    v.car = t->IsCar();
    v.emms = static_cast<int>(t->emms);
    v.idx = t->idx;
    Vec3 p = t->position();
    v.x = p.x;
    v.z = p.z;
    v.heading = t->angle;
  }
}

nlohmann::ordered_json SimRunner::Report() const {
  using json = nlohmann::ordered_json;
  Game* g = game_.get();
  json out;
  out["frames"] = frames_;
  if (g && g->hasResult) {
    const GameResult& r = g->result;
    json jr;
    jr["win"] = r.win;
    jr["loseType"] = r.loseType;
    jr["stars"] = r.shownAt >= 0 ? json(r.stars) : json(nullptr);
    jr["delay"] = R3(r.delay);
    jr["calledAt"] = r.calledAt - base_ - 1;
    jr["shownAt"] = r.shownAt >= 0 ? json(r.shownAt - base_ - 1) : json(nullptr);
    out["result"] = jr;
  } else {
    out["result"] = nullptr;
  }
  out["remainStep"] = g ? g->remainStep : -1;
  out["remainTime"] = g ? R3(g->remainTime) : 0.0;
  json pieces = json::array();
  for (const View& v : views_) {
    json p;
    p["tile"] = v.tile;
    p["type"] = v.type;
    p["oid"] = v.oid;
    p["alive"] = static_cast<bool>(v.ref);
    if (v.car) p["emms"] = v.emms;
    p["idx"] = v.idx;
    p["pos"] = json::array({R3(v.x), R3(v.z)});
    p["heading"] = R3(v.heading);
    pieces.push_back(p);
  }
  out["pieces"] = pieces;
  return out;
}

}  // namespace unpark::prover

/*
 * Sets up a headless engine around one level and steps it with a fixed frame time. The constructor
 * installs the back end, seed, clock and current level before it adds the Game component. After
 * that everything advances through Frame, which moves the engine, the wall clock and the frame
 * count together, and Swipe feeds pointer events between such frames.
 */
#include "tools/prover/SimRunner.h"

#include <cmath>

#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "tables/MapConfig.h"

namespace unpark::prover {

SimRunner::SimRunner(const MapTile& map, uint64_t seed, float dt) : dt_(dt), backend_(dt, 720, 1280) {
  Log::SetErrorToStderr(false);
  Engine::Get().SetBackend(&backend_);
  Screen::SetSize(720, 1280);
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
  MapConfig::Ins().mapTiles.clear();
}

void SimRunner::Frame() {
  Engine::Get().RunFrame(dt_);
  // The time is summed as a double so fractions of a millisecond are kept: three frames at 60 a
  // second advance the clock by 50 ms, where adding whole milliseconds would give 48.
  wallMs_ += double(dt_) * 1000.0;
  clock_->Set(static_cast<int64_t>(wallMs_));
  ++frames_;
  Game* g = game_.get();
  // The views are taken once, on the first frame that has pieces, and then refreshed by a snapshot
  // after every frame.
  if (g && views_.empty() && !g->mRecordPieces.empty()) views_ = SimPieceViews(*g);
  SimSnapshot(views_);
}

// `maxFrames` is compared with the runner's total frame count, so frames run earlier use up the
// allowance.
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
  // The move is computed from the press point, so it stays 40 pixels long even if the piece moves
  // meanwhile.
  Vec2 q = p + d * 40.0f;
  backend_.Down(p);
  Frame();
  backend_.Move(q);
  Frame();
  // No frame follows the release here; it is left for the caller's next Frame.
  backend_.Up(q);
  return true;
}

bool SimRunner::ResultShown() const {
  Game* g = game_.get();
  return g && g->hasResult && g->result.shownAt >= 0;
}

bool SimRunner::TouchFree() const { return !TouchLocks::IsLocked(); }

nlohmann::ordered_json SimRunner::Report() const { return SimReportJson(game_.get(), frames_, base_, views_); }

}  // namespace unpark::prover

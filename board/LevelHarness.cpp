/*
 * Runs a level without a display, frame by frame, with seeded draws and a clock moved by hand.
 * Build gives a new board its map and record, and the board builds itself once frames run. Frame
 * advances the engine, then the clock, then the piece snapshots that Report prints. Swipes become
 * pointer events in the back end, which the next frames consume.
 */
#include "board/LevelHarness.h"

#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace unpark {

namespace {
// Wall time starts here on every run, so a run is the same every time: 2024-06-01 UTC.
constexpr int64_t kStartWallMs = 1717200000000;
}  // namespace

// The source holds its own copy, which Start and later resets read.
void LevelHarness::SetRecordView(const MapTile& map) {
  GameRecord level;  // a first start, on the map's level
  level.emlvt = map.emlvt;
  level.lv = map.lv;
  GameRecord::SetSource([level] { return level; });
}

LevelHarness::LevelHarness(const LevelHarnessOptions& options)
    : options_(options),
      backend_(options.dt, 720, 1280),
      clock_(std::make_shared<FixedClock>(kStartWallMs)),
      wallMs_(double(kStartWallMs)),
      lastWallMs_(kStartWallMs) {
  // By now scope_ has made world_ current, so these settings land there.
  Engine::Get().SetBackend(&backend_);
  GameBus::SetRecording(options_.recordEvents);
  GameModel::Seed(options_.seed);
  Clock::SetWall(clock_);
}

LevelHarness::LevelHarness(const MapTile& map, const LevelHarnessOptions& options) : LevelHarness(options) {
  Build(map);
}

// The back end is a member, so the engine must let go of it before it is destroyed.
LevelHarness::~LevelHarness() { Engine::Get().SetBackend(nullptr); }

Game* LevelHarness::Build(const MapTile& map) {
  // Adding to the end of a deque leaves its elements in place, so earlier boards' givenMap
  // pointers stay valid.
  const MapTile& kept = maps_.emplace_back(map);
  SetRecordView(kept);
  Game* g = Node::Create("board")->AddComponent<Game>();
  g->givenMap = &kept;
  game_ = CompRef<Game>(g);
  views_.clear();
  frames_ = 0;
  base_ = Time::frameCount();
  return g;
}

void LevelHarness::Frame() {
  const float dt = backend_.step;
  Engine::Get().RunFrame(dt);
  // Someone set the clock by hand (a test picking a date): go on from there.
  if (clock_->NowMs() != lastWallMs_) wallMs_ = double(clock_->NowMs());
  // Kept as a double so fractions add up: three frames of 1/60 second make 50 ms, not 48.
  wallMs_ += double(dt) * 1000.0;
  lastWallMs_ = static_cast<int64_t>(wallMs_);
  clock_->Set(lastWallMs_);
  ++frames_;
  Game* g = game_.get();
  if (g && views_.empty() && !g->mRecordPieces.empty()) views_ = SimPieceViews(*g);
  SimSnapshot(views_);
}

void LevelHarness::Settle(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Game* g = game();
    // A map without pieces never meets this and uses up maxFrames.
    if (g && !g->mRecordPieces.empty() && !TouchLocks::IsLocked("_ToShowAnim")) return;
    Frame();
  }
}

bool LevelHarness::ResultShown() const {
  Game* g = game();
  return g && g->hasResult && g->result.shownAt >= 0;
}

bool LevelHarness::TouchFree() const { return !TouchLocks::IsLocked(); }

// nth counts live pieces only: for a whole BOX2, 0 is the lower box and 1 the raised one.
Tile* LevelHarness::Piece(int record, int nth) const {
  if (Game* g = game())
    for (auto& [r, ref] : g->mRecordPieces)
      if (r == record && ref && nth-- == 0) return ref.get();
  return nullptr;
}

int LevelHarness::RecordOf(const Tile* t) const {
  if (Game* g = game())
    for (auto& [record, ref] : g->mRecordPieces)
      if (ref.get() == t) return record;
  return -1;
}

std::optional<Vec2> LevelHarness::ScreenPointOf(int record) const {
  Tile* t = Piece(record);
  Camera* cam = Camera::main();
  if (!t || !cam) return std::nullopt;
  Vec3 sp = cam->WorldToScreenPoint(t->position());
  return Vec2{sp.x, sp.y};
}

std::optional<Vec2> LevelHarness::SwipeDir(const std::string& name) {
  if (name == "up") return Vec2{0, 1};
  if (name == "right") return Vec2{1, 0};
  if (name == "down") return Vec2{0, -1};
  if (name == "left") return Vec2{-1, 0};
  return std::nullopt;
}

// The release waits in the back end until the caller runs another frame.
void LevelHarness::Flick(Vec2 at, Vec2 delta) {
  backend_.Down(at);
  Frame();
  backend_.Move(at + delta);
  Frame();
  backend_.Up(at + delta);
}

bool LevelHarness::Swipe(int record, Vec2 dir) {
  auto p = ScreenPointOf(record);
  if (!p) return false;
  // 40 pixels is well past the 4 that _SwipeTo ignores.
  Flick(*p, dir * 40.0f);
  return true;
}

bool LevelHarness::Swipe(int record, const std::string& dir) {
  auto d = SwipeDir(dir);
  return d && Swipe(record, *d);
}

nlohmann::ordered_json LevelHarness::Report() const { return SimReportJson(game(), frames_, base_, views_); }

}  // namespace unpark

/*
 * Runs one level without a window, with input and time under the caller's control. Maps are first
 * loaded into the caller's World; constructing a SimLevel then copies them into a World of its
 * own, sets up the backend, clock and random seed there, and adds the Game last. Run does the
 * stepping: it feeds the frame's input to the backend, runs the engine for one frame, then moves
 * the clock on. Settle is Run with a stop condition, and scripts become Run's input through
 * SimParseScript. Failures are thrown as SimFail.
 */
#include "app/tool/sim_common.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"

namespace unpark {

using json = nlohmann::ordered_json;

std::string SimReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SimFail{"cannot read " + path};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Checks each step in full before using it and throws at the first bad one, naming its place, as
// in "s.json: [2].swipe". Steps need not be in frame order, because Run sorts them.
std::vector<SimStep> SimParseScript(const std::string& path) {
  json doc;
  try {
    doc = json::parse(SimReadFile(path));
  } catch (const json::parse_error& e) {
    // Only JSON errors are translated here; the SimFail for an unreadable file passes through
    // unchanged.
    throw SimFail{path + ": not JSON: " + e.what()};
  }
  if (!doc.is_array()) throw SimFail{path + ": expected an array of steps"};
  std::vector<SimStep> steps;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& s = doc[i];
    std::string where = path + ": [" + std::to_string(i) + "]";
    // The order matters: on a const object, operator[] with a missing key is undefined, so
    // contains has to be tested first.
    if (!s.is_object() || !s.contains("frame") || !s["frame"].is_number_integer() || s["frame"].get<int64_t>() < 0)
      throw SimFail{where + ": expected {\"frame\": F, ...} with F >= 0"};
    SimStep st;
    st.frame = s["frame"].get<int64_t>();
    // A step that has both keys is read as a swipe and its pointer part is ignored.
    if (s.contains("swipe")) {
      const json& w = s["swipe"];
      if (!w.is_object() || !w.contains("tile") || !w["tile"].is_number_integer() || !w.contains("dir") ||
          !w["dir"].is_string())
        throw SimFail{where + ".swipe: expected {\"tile\": T, \"dir\": D}"};
      st.kind = SimStep::Swipe;
      st.tile = w["tile"].get<int>();
      std::string d = w["dir"].get<std::string>();
      if (d == "up") st.dir = {0, 1};
      else if (d == "right") st.dir = {1, 0};
      else if (d == "down") st.dir = {0, -1};
      else if (d == "left") st.dir = {-1, 0};
      else throw SimFail{where + ".swipe.dir: expected up, right, down or left"};
    } else if (s.contains("pointer")) {
      const json& p = s["pointer"];
      bool ok = p.is_object() && p.size() == 1;
      std::string kind = ok ? p.begin().key() : "";
      // When p is not a one-entry object, v merely refers to p so that the reference is bound; the
      // test below stops at !ok before looking at it.
      const json& v = ok ? p.begin().value() : p;
      if (!ok || (kind != "down" && kind != "move" && kind != "up") || !v.is_array() || v.size() != 2 ||
          !v[0].is_number() || !v[1].is_number())
        throw SimFail{where + ".pointer: expected {\"down\"|\"move\"|\"up\": [x, y]}"};
      st.kind = kind == "down" ? SimStep::Down : kind == "move" ? SimStep::Move : SimStep::Up;
      st.pos = {v[0].get<float>(), v[1].get<float>()};
    } else {
      throw SimFail{where + ": expected a \"swipe\" or a \"pointer\" step"};
    }
    steps.push_back(st);
  }
  return steps;
}

void SimLoadMaps(const std::string& mapPath) {
  MapStore& store = MapConfig::Ins().mapTiles;
  if (auto e = MapConfig::Parse(SimReadFile(mapPath), mapPath, store)) throw SimFail{e->ToString()};
}

// outer_ is declared before scope_ and so is initialised first. It has to be, because scope_ makes
// world_ current and World::Current() would then no longer give the caller's World.
SimLevel::SimLevel(const std::string& key, uint64_t seed, float dt, bool recordEvents)
    : outer_(World::Current()), scope_(world_), dt_(dt), backend_(dt, 720, 1280) {
  // The level runs in a World of its own, with the maps loaded into the caller's.
  MapConfig::Ins().mapTiles = [this] {
    // Steps back into the caller's World just long enough to copy its maps; the assignment itself
    // then lands in this level's World.
    World::Scope back(outer_);
    return MapConfig::Ins().mapTiles;
  }();
  const MapTile* map = MapConfig::Ins().FindMapWithKey(key);
  if (!map) throw SimFail{"no level " + key};
  Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  Log::SetErrorToStderr(false);
  Engine::Get().SetBackend(&backend_);
  Screen::SetSize(720, 1280);
  GameModel::Seed(seed);
  // Wall time follows the frames, so the run is the same every time.
  clock_ = std::make_shared<FixedClock>(int64_t(1717200000000));  // 2024-06-01 UTC
  Clock::SetWall(clock_);
  GameRecord& rec = GameRecord::Cur();
  rec.emlvt = map->emlvt;
  rec.lv = map->lv;
  // The level is looked up at each call, so a later change to the current GameRecord is followed.
  MapConfig::Ins().SetCurLevelSource([] { return std::make_pair(GameRecord::Cur().emlvt, int32_t(GameRecord::Cur().lv)); });
  GameBus::SetRecording(recordEvents);
  // The Game is added last, after the seed, clock, current level and recording are in place, so
  // that it finds them ready from its creation on.
  Node* boardNode = Node::Create("board");
  gref_ = CompRef<Game>(boardNode->AddComponent<Game>());
  base_ = Time::frameCount();
  wallMs_ = double(clock_->NowMs());
}

// Members are destroyed in reverse order, backend_ before world_, so the engine has to let go of
// the backend here while it still exists.
SimLevel::~SimLevel() {
  // Every node goes with the level's World.
  Engine::Get().SetBackend(nullptr);
}

// Keeps running while there is no Game, no record piece yet, or the "_ToShowAnim" lock is held.
// Reaching maxFrames ends it the same way, without an error.
void SimLevel::Settle(int64_t maxFrames) {
  Run(maxFrames, {}, [](Game* g) { return !g || g->mRecordPieces.empty() || TouchLocks::IsLocked("_ToShowAnim"); });
}

int SimLevel::RecordOf(const Tile* t) const {
  if (Game* g = gref_.get())
    for (auto& [record, ref] : g->mRecordPieces)
      if (ref.get() == t) return record;
  return -1;
}

// Frame numbers in steps count from 0 at each call, not from the level's start, and steps at or
// beyond frames are never fed. Steps for the same frame keep their order, since a multimap holds
// equal keys in insertion order.
int64_t SimLevel::Run(int64_t frames, const std::vector<SimStep>& steps, const std::function<bool(Game*)>& afterFrame) {
  std::multimap<int64_t, SimStep> pending;
  for (const SimStep& s : steps) pending.emplace(s.frame, s);
  int64_t ran = 0;
  for (int64_t f = 0; f < frames; ++f) {
    auto range = pending.equal_range(f);
    std::vector<SimStep> now;
    for (auto it = range.first; it != range.second; ++it) now.push_back(it->second);
    for (const SimStep& s : now) {
      if (s.kind == SimStep::Down) backend_.Down(s.pos);
      else if (s.kind == SimStep::Move) backend_.Move(s.pos);
      else if (s.kind == SimStep::Up) backend_.Up(s.pos);
      else {
        Tile* t = nullptr;
        if (Game* g = gref_.get())
          for (auto& [record, ref] : g->mRecordPieces)
            if (record == s.tile && ref) {
              t = ref.get();
              break;
            }
        Camera* cam = Camera::main();
        // A swipe is dropped without an error if its tile has no live piece or there is no main
        // camera; the frame still runs.
        if (!t || !cam) continue;
        Vec3 sp = cam->WorldToScreenPoint(t->position());
        Vec2 p{sp.x, sp.y};
        // A swipe is spread over three frames. For a piece at screen point (360, 640) swiped
        // right, the pointer goes down there on frame f, moves to (400, 640) on f + 1 and lifts on
        // f + 2. If the run ends sooner, the rest is not sent.
        Vec2 q = p + s.dir * 40.0f;
        backend_.Down(p);
        SimStep mv;
        mv.kind = SimStep::Move;
        mv.pos = q;
        pending.emplace(f + 1, mv);
        SimStep up;
        up.kind = SimStep::Up;
        up.pos = q;
        pending.emplace(f + 2, up);
      }
    }
    Engine::Get().RunFrame(dt_);
    // The running time keeps its fraction and is cut to whole milliseconds only for the clock.
    // Three frames of 1/60 s therefore add 50 ms, where cutting each frame to 16 would add 48.
    wallMs_ += double(dt_) * 1000.0;
    clock_->Set(static_cast<int64_t>(wallMs_));
    ++ran;
    // The frame that made afterFrame return false is already in the count.
    if (afterFrame && !afterFrame(gref_.get())) break;
  }
  return ran;
}

// No move prints as JSON null, which lets callers pass either half of a hint without checking it.
nlohmann::ordered_json HintMoveJson(const SimLevel& level, const Game::_SSSOP* m) {
  if (!m) return nullptr;
  nlohmann::ordered_json j;
  j["tile"] = level.RecordOf(m->car.get());
  j["angle"] = int(m->angle);
  j["fridx"] = m->fridx;
  j["rtidx"] = m->rtidx;
  j["emrt"] = int(m->emrt);
  return j;
}

}  // namespace unpark

// unpark-tool sim: builds one level from a map file exactly as the game does and runs it headless,
// driven by a script of swipes and raw pointer events; prints the final state as JSON.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"
#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/Framework.h"
#include "tables/MapConfig.h"

namespace unpark {
namespace {

using json = nlohmann::ordered_json;

struct Fail {
  std::string msg;
};

struct Step {
  int64_t frame = 0;
  enum Kind { Swipe, Down, Move, Up } kind = Swipe;
  int tile = 0;
  Vec2 dir{};
  Vec2 pos{};
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Fail{"cannot read " + path};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<Step> ParseScript(const std::string& path) {
  json doc;
  try {
    doc = json::parse(ReadFile(path));
  } catch (const json::parse_error& e) {
    throw Fail{path + ": not JSON: " + e.what()};
  }
  if (!doc.is_array()) throw Fail{path + ": expected an array of steps"};
  std::vector<Step> steps;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& s = doc[i];
    std::string where = path + ": [" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("frame") || !s["frame"].is_number_integer() || s["frame"].get<int64_t>() < 0)
      throw Fail{where + ": expected {\"frame\": F, ...} with F >= 0"};
    Step st;
    st.frame = s["frame"].get<int64_t>();
    if (s.contains("swipe")) {
      const json& w = s["swipe"];
      if (!w.is_object() || !w.contains("tile") || !w["tile"].is_number_integer() || !w.contains("dir") ||
          !w["dir"].is_string())
        throw Fail{where + ".swipe: expected {\"tile\": T, \"dir\": D}"};
      st.kind = Step::Swipe;
      st.tile = w["tile"].get<int>();
      std::string d = w["dir"].get<std::string>();
      if (d == "up") st.dir = {0, 1};
      else if (d == "right") st.dir = {1, 0};
      else if (d == "down") st.dir = {0, -1};
      else if (d == "left") st.dir = {-1, 0};
      else throw Fail{where + ".swipe.dir: expected up, right, down or left"};
    } else if (s.contains("pointer")) {
      const json& p = s["pointer"];
      bool ok = p.is_object() && p.size() == 1;
      std::string kind = ok ? p.begin().key() : "";
      const json& v = ok ? p.begin().value() : p;
      if (!ok || (kind != "down" && kind != "move" && kind != "up") || !v.is_array() || v.size() != 2 ||
          !v[0].is_number() || !v[1].is_number())
        throw Fail{where + ".pointer: expected {\"down\"|\"move\"|\"up\": [x, y]}"};
      st.kind = kind == "down" ? Step::Down : kind == "move" ? Step::Move : Step::Up;
      st.pos = {v[0].get<float>(), v[1].get<float>()};
    } else {
      throw Fail{where + ": expected a \"swipe\" or a \"pointer\" step"};
    }
    steps.push_back(st);
  }
  return steps;
}

double R3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;
}

json ArgJson(const EventArg& a) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, Vec2>) return json::array({R3(v.x), R3(v.y)});
        else if constexpr (std::is_same_v<T, Vec3>) return json::array({R3(v.x), R3(v.y), R3(v.z)});
        else if constexpr (std::is_same_v<T, EmAdType>) return static_cast<int>(v);
        else return v;
      },
      a);
}

struct PieceView {
  int tile = 0;
  int type = 0, oid = 0, emms = 0, idx = -1;
  bool car = false;
  double x = 0, z = 0, heading = 0;
  CompRef<Tile> ref;
};

void Snapshot(PieceView& v) {
  Tile* t = v.ref.get();
  if (!t) return;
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

int RunSim(const std::vector<std::string>& args) {
  CommandLine cl(args);
  std::string err;
  auto seed = cl.Int("--seed", &err);
  auto dtOpt = cl.Number("--dt", &err);
  auto framesOpt = cl.Int("--frames", &err);
  auto scriptPath = cl.Value("--script");
  bool untilEnd = cl.Flag("--until-end");
  bool events = cl.Flag("--events");
  if (!err.empty()) throw Fail{err};
  if (auto u = cl.Unknown()) throw Fail{"unknown option " + *u};
  auto pos = cl.Positional();
  if (pos.size() != 2) throw Fail{"usage: sim MAPFILE KEY [--seed N] [--dt S] [--frames N] [--until-end] [--script FILE] [--events]"};
  float dt = dtOpt ? float(*dtOpt) : 1.0f / 60.0f;
  if (!(dt > 0) || dt > 1) throw Fail{"--dt: expected seconds in (0, 1]"};
  if (framesOpt && *framesOpt < 0) throw Fail{"--frames: expected a count >= 0"};
  int64_t frames = framesOpt ? *framesOpt : (untilEnd ? 36000 : 600);
  std::vector<Step> steps = scriptPath ? ParseScript(*scriptPath) : std::vector<Step>{};

  MapStore& store = MapConfig::Ins().mapTiles;
  if (auto e = MapConfig::Parse(ReadFile(pos[0]), pos[0], store)) throw Fail{e->ToString()};
  const std::string key = pos[1];
  const MapTile* map = MapConfig::Ins().FindMapWithKey(key);
  if (!map) throw Fail{"no level " + key + " in " + pos[0]};

  Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  Log::SetErrorToStderr(false);
  Framework::Install();
  HeadlessBackend backend(dt, 720, 1280);
  Engine::Get().SetBackend(&backend);
  Screen::SetSize(720, 1280);
  GameModel::Seed(seed ? static_cast<uint64_t>(*seed) : 1);
  // Wall time follows the frames, so the run is the same every time.
  auto clock = std::make_shared<FixedClock>(int64_t(1717200000000));  // 2024-06-01 UTC
  Clock::SetWall(clock);
  GameRecord& rec = GameRecord::Cur();
  rec.emlvt = map->emlvt;
  rec.lv = map->lv;
  MapConfig::Ins().SetCurLevelSource([] { return std::make_pair(GameRecord::Cur().emlvt, int32_t(GameRecord::Cur().lv)); });
  GameBus::SetRecording(events);

  Node* boardNode = Node::Create("board");
  Game* game = boardNode->AddComponent<Game>();
  CompRef<Game> gref(game);

  std::vector<PieceView> views;
  bool viewsBuilt = false;
  std::multimap<int64_t, Step> pending;
  for (const Step& s : steps) pending.emplace(s.frame, s);
  const int64_t base = Time::frameCount();
  double wallMs = double(clock->NowMs());
  int64_t ran = 0;
  for (int64_t f = 0; f < frames; ++f) {
    auto range = pending.equal_range(f);
    std::vector<Step> now;
    for (auto it = range.first; it != range.second; ++it) now.push_back(it->second);
    for (const Step& s : now) {
      if (s.kind == Step::Down) backend.Down(s.pos);
      else if (s.kind == Step::Move) backend.Move(s.pos);
      else if (s.kind == Step::Up) backend.Up(s.pos);
      else {
        Tile* t = nullptr;
        if (Game* g = gref.get())
          for (auto& [record, ref] : g->mRecordPieces)
            if (record == s.tile && ref) {
              t = ref.get();
              break;
            }
        Camera* cam = Camera::main();
        if (!t || !cam) continue;
        Vec3 sp = cam->WorldToScreenPoint(t->position());
        Vec2 p{sp.x, sp.y};
        Vec2 q = p + s.dir * 40.0f;
        backend.Down(p);
        Step mv;
        mv.kind = Step::Move;
        mv.pos = q;
        pending.emplace(f + 1, mv);
        Step up;
        up.kind = Step::Up;
        up.pos = q;
        pending.emplace(f + 2, up);
      }
    }
    Engine::Get().RunFrame(dt);
    wallMs += double(dt) * 1000.0;
    clock->Set(static_cast<int64_t>(wallMs));
    ++ran;
    Game* g = gref.get();
    if (g && !viewsBuilt && !g->mRecordPieces.empty()) {
      viewsBuilt = true;
      for (auto& [record, ref] : g->mRecordPieces) views.push_back(PieceView{record, 0, 0, 0, -1, false, 0, 0, 0, ref});
    }
    for (PieceView& v : views) Snapshot(v);
    if (untilEnd && g && g->hasResult && g->result.shownAt >= 0) break;
  }

  Game* g = gref.get();
  json out;
  out["frames"] = ran;
  if (g && g->hasResult) {
    const GameResult& r = g->result;
    json jr;
    jr["win"] = r.win;
    jr["loseType"] = r.loseType;
    jr["stars"] = r.shownAt >= 0 ? json(r.stars) : json(nullptr);
    jr["delay"] = R3(r.delay);
    jr["calledAt"] = r.calledAt - base - 1;
    jr["shownAt"] = r.shownAt >= 0 ? json(r.shownAt - base - 1) : json(nullptr);
    out["result"] = jr;
  } else {
    out["result"] = nullptr;
  }
  out["remainStep"] = g ? g->remainStep : -1;
  out["remainTime"] = g ? R3(g->remainTime) : 0.0;
  json pieces = json::array();
  for (const PieceView& v : views) {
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
  if (events) {
    json ev = json::array();
    for (const SentEvent& e : GameBus::Sent()) {
      json a = json::array();
      for (const EventArg& x : e.args) a.push_back(ArgJson(x));
      ev.push_back(json{{"frame", e.frame - base - 1}, {"name", e.name}, {"args", a}});
    }
    out["events"] = ev;
  }
  std::printf("%s\n", out.dump().c_str());
  // Every node goes before the process's statics do.
  Engine::Get().SetBackend(nullptr);
  Framework::ResetForTests();
  return 0;
}

ToolCommand simCommand("sim",
                       "sim MAPFILE KEY [--seed N] [--dt S] [--frames N] [--until-end] [--script FILE] [--events]",
                       [](const std::vector<std::string>& args) {
                         try {
                           return RunSim(args);
                         } catch (const Fail& f) {
                           std::fprintf(stderr, "unpark-tool sim: %s\n", f.msg.c_str());
                           return 1;
                         }
                       });

}  // namespace
}  // namespace unpark

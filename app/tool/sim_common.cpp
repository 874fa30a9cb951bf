#include "app/tool/sim_common.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace unpark {

using json = nlohmann::ordered_json;

std::string SimReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SimFail{"cannot read " + path};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<SimStep> SimParseScript(const std::string& path) {
  json doc;
  try {
    doc = json::parse(SimReadFile(path));
  } catch (const json::parse_error& e) {
    throw SimFail{path + ": not JSON: " + e.what()};
  }
  if (!doc.is_array()) throw SimFail{path + ": expected an array of steps"};
  std::vector<SimStep> steps;
  for (size_t i = 0; i < doc.size(); ++i) {
    const json& s = doc[i];
    std::string where = path + ": [" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("frame") || !s["frame"].is_number_integer() || s["frame"].get<int64_t>() < 0)
      throw SimFail{where + ": expected {\"frame\": F, ...} with F >= 0"};
    SimStep st;
    st.frame = s["frame"].get<int64_t>();
    if (s.contains("swipe")) {
      const json& w = s["swipe"];
      if (!w.is_object() || !w.contains("tile") || !w["tile"].is_number_integer() || !w.contains("dir") ||
          !w["dir"].is_string())
        throw SimFail{where + ".swipe: expected {\"tile\": T, \"dir\": D}"};
      st.kind = SimStep::Swipe;
      st.tile = w["tile"].get<int>();
      auto d = LevelHarness::SwipeDir(w["dir"].get<std::string>());
      if (!d) throw SimFail{where + ".swipe.dir: expected up, right, down or left"};
      st.dir = *d;
    } else if (s.contains("pointer")) {
      const json& p = s["pointer"];
      bool ok = p.is_object() && p.size() == 1;
      std::string kind = ok ? p.begin().key() : "";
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

MapStore SimLoadMaps(const std::string& mapPath) {
  MapStore store;
  if (auto e = MapConfig::Parse(SimReadFile(mapPath), mapPath, store)) throw SimFail{e->ToString()};
  return store;
}

std::unique_ptr<LevelHarness> SimBuild(const MapStore& maps, const std::string& key, uint64_t seed, float dt,
                                       bool recordEvents) {
  const MapTile* map = maps.Find(key);
  if (!map) throw SimFail{"no level " + key};
  Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  Log::SetErrorToStderr(false);
  return std::make_unique<LevelHarness>(*map, LevelHarnessOptions{.seed = seed, .dt = dt, .recordEvents = recordEvents});
}

int64_t SimRun(LevelHarness& level, int64_t frames, const std::vector<SimStep>& steps,
               const std::function<bool(Game*)>& afterFrame) {
  HeadlessBackend& backend = level.backend();
  std::multimap<int64_t, SimStep> pending;
  for (const SimStep& s : steps) pending.emplace(s.frame, s);
  int64_t ran = 0;
  for (int64_t f = 0; f < frames; ++f) {
    auto range = pending.equal_range(f);
    std::vector<SimStep> now;
    for (auto it = range.first; it != range.second; ++it) now.push_back(it->second);
    for (const SimStep& s : now) {
      if (s.kind == SimStep::Down) backend.Down(s.pos);
      else if (s.kind == SimStep::Move) backend.Move(s.pos);
      else if (s.kind == SimStep::Up) backend.Up(s.pos);
      else if (auto p = level.ScreenPointOf(s.tile)) {
        // The swipe's move and release join whatever else the script does on those frames.
        Vec2 q = *p + s.dir * 40.0f;
        backend.Down(*p);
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
    level.Frame();
    ++ran;
    if (afterFrame && !afterFrame(level.game())) break;
  }
  return ran;
}

nlohmann::ordered_json HintMoveJson(const LevelHarness& level, const Game::_SSSOP* m) {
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

// The model cache shared by every build, and the statics other pieces read.
#include <utility>

#include "board/Game.h"
#include "board/SkinLooks.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/model/ModelCache.h"

namespace unpark {

namespace {
// Belongs to one World. The accessors below return references into the World that is current at
// the call, so fetch them again after a switch.
struct BoardShared {
  float gcdr = 0;
  std::map<std::string, std::shared_ptr<const ModelTemplate>> loadpre;
  std::function<void(bool, int, int)> showResult;
  // Stays -1 until _ShowResult writes how many cars had not yet left.
  int carsLeftAtEnd = -1;
};
BoardShared& Shared() { return World::Current().Get<BoardShared>(); }
}  // namespace

float& Game::s_gcdr() { return Shared().gcdr; }

std::map<std::string, std::shared_ptr<const ModelTemplate>>& Game::s_loadpre() { return Shared().loadpre; }

std::function<void(bool, int, int)>& Game::s_showResult() { return Shared().showResult; }

int& Game::s_carsLeftAtEnd() { return Shared().carsLeftAtEnd; }

// Pairs each cache key with its asset path. The key carries the skin's own number while the path
// uses ModelSkin, so skins that share base models still get separate keys. For skincar 1008, size
// 2_3 in colour 2 has the key "car2_3_21008".
std::vector<std::pair<std::string, std::string>> Game::ModelTable(const GameRecord& rec) {
  const std::string s = std::to_string(rec.skincar);
  const std::string r = std::to_string(rec.skinrole);
  const std::string e = std::to_string(rec.skinexhaust);
  // A recoloured skin's keys load its kind's base models.
  const std::string sm = std::to_string(SkinLooks::ModelSkin(rec.skincar));
  const std::string rm = std::to_string(SkinLooks::ModelSkin(rec.skinrole));
  const std::string em = std::to_string(SkinLooks::ModelSkin(rec.skinexhaust));
  std::vector<std::pair<std::string, std::string>> t;
  t.push_back({"tile_null", "model\\barrier\\nullTile"});
  for (const char* size : {"2_2", "2_3", "2_4"})
    t.push_back({std::string("car") + size + "_0" + s, "model\\car\\" + sm + "\\" + size + "\\car0"});
  // These skins are listed with car0 alone, so LoadPre does not ask for their car1 and car2. A
  // recoloured skin is left out of the test, because its paths follow its base skin.
  bool oneColour = !SkinLooks::Recoloured(rec.skincar) && ((rec.skincar >= 1002 && rec.skincar <= 1007) || rec.skincar == 1021);
  if (!oneColour)
    for (const char* size : {"2_2", "2_3", "2_4"})
      for (int c = 1; c <= 2; ++c)
        t.push_back({std::string("car") + size + "_" + std::to_string(c) + s,
                     "model\\car\\" + sm + "\\" + size + "\\car" + std::to_string(c)});
  for (const char* k : {"car2_2", "car2_3", "car2_4", "car3_5"}) t.push_back({k, std::string("model\\car\\") + k});
  t.push_back({"car3_5_ex0", "model\\car\\3_5\\car0"});
  t.push_back({"car2_3_ex0", "model\\car\\2_3\\car0"});
  for (const char* k : {"barrier0", "barrier1", "barrier2", "barrier3", "barrier4", "barrier5", "barrier6", "barrier9",
                        "barrier10", "barrier12", "barrier14", "barrier15"})
    t.push_back({k, std::string("model\\barrier\\") + k + "\\barrier"});
  t.push_back({"box1", "model\\box\\box1"});
  t.push_back({"gatepole", "model\\barrier\\gatepole\\gatepole"});
  t.push_back({"role", "model\\role\\role"});
  t.push_back({"role" + r, "model\\role\\" + rm + "\\model"});
  for (const char* k : {"road0", "road1", "road2"}) t.push_back({k, std::string("model\\road\\road1\\") + k});
  t.push_back({"parkline", "model\\scenery\\parkground\\line\\parkline"});
  // Exhaust skin 0 gets no entry, so looking up its trail key yields null.
  if (rec.skinexhaust != 0) t.push_back({"trailing" + e, "eff\\trailing\\weiqi" + em});
  return t;
}

// Adds what the record still lacks and drops nothing, so models of skins used earlier stay cached.
// func runs before this returns, even when some models failed to load.
void Game::LoadPre(const GameRecord& rec, const std::function<void()>& func) {
  auto table = ModelTable(rec);
  auto& cache = s_loadpre();
  for (const auto& [key, path] : table) {
    if (cache.count(key)) continue;
    // The loader answers at once, so the last arrival is this loop's end.
    auto tpl = ModelCache::Load(path);
    if (!tpl) Log::Info("LoadPre err : " + path);
    // A failed load is stored as null. The count test above then finds the key and does not try
    // again, and FindPreWithKey answers null just as for an unknown key.
    cache[key] = tpl;
  }
  if (func) func();
}

std::shared_ptr<const ModelTemplate> Game::FindPreWithKey(const std::string& key) {
  auto& cache = s_loadpre();
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : it->second;
}

// A type with no model key, or whose model is missing, gets the empty tile's model instead. The
// result is still null when "tile_null" itself is not loaded, so LoadPre has to come first.
std::shared_ptr<const ModelTemplate> Game::FindPreWithTType(EmTType emtt) {
  const TypeInfo& info = GetTypeInfo(emtt);
  auto tpl = info.modelKey[0] ? FindPreWithKey(info.modelKey) : nullptr;
  if (!tpl) {
    Log::Error(std::string("找不到预制体类型: ") + EmTTypeName(emtt));
    tpl = FindPreWithKey("tile_null");
  }
  return tpl;
}

}  // namespace unpark

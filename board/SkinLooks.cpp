/*
 * Gives skins their part colours from a palette file. P() reads the file on first use in a World
 * into a map from skin id to colour sets, and the public functions all go through it. One
 * malformed member empties the whole map, so no skin is recoloured and LoadError tells which
 * member was at fault.
 */
#include "board/SkinLooks.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/World.h"
#include "engine/model/MeshRenderer.h"

namespace unpark {
namespace {

using Parts = std::map<std::string, Color>;

struct Palette {
  bool loaded = false;
  std::string error;
  std::map<int, std::vector<Parts>> looks;  // skin id -> colour sets
};

bool ReadParts(const nlohmann::json& j, Parts* out) {
  // Stops at the first bad value, when out may already hold some colours; P() then drops the whole
  // palette.
  if (!j.is_object()) return false;
  for (const auto& [part, hex] : j.items()) {
    if (!hex.is_string()) return false;
    auto c = Color::FromHex(hex.get<std::string>());
    if (!c) return false;
    (*out)[part] = *c;
  }
  return true;
}

Palette& P() {
  Palette& p = World::Current().Get<Palette>();
  if (p.loaded) return p;
  // Set before reading, so a missing or broken file is not tried again in this World.
  p.loaded = true;
  const std::string file = Paths::AssetsRoot() + "/" + SkinLooks::kPalette;
  std::ifstream in(file);
  if (!in) return p;  // no palette: every skin wears models of its own
  std::stringstream ss;
  ss << in.rdbuf();
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  // Text that fails to parse is a discarded value, not an object, so it ends here too.
  if (!doc.is_object()) {
    p.error = file + ": not a JSON object";
    return p;
  }
  // The three kinds share one map, so an id repeated in a later kind replaces the earlier entry.
  for (const char* kind : {"cars", "roles", "exhausts"}) {
    if (!doc.contains(kind)) continue;
    for (const auto& [key, v] : doc[kind].items()) {
      // A key that does not start with a number gives 0, which the id > 0 test refuses.
      int id = std::atoi(key.c_str());
      std::vector<Parts> sets;
      bool ok = id > 0;
      // An array holds one set per variant; a single object becomes a list of one.
      if (v.is_array()) {
        for (const auto& s : v) {
          Parts parts;
          ok = ok && ReadParts(s, &parts);
          sets.push_back(std::move(parts));
        }
      } else {
        Parts parts;
        ok = ok && ReadParts(v, &parts);
        sets.push_back(std::move(parts));
      }
      if (!ok || sets.empty()) {
        p.error = file + ": member " + kind + "." + key + ": expected part colours as \"#rrggbb\"";
        p.looks.clear();
        return p;
      }
      p.looks[id] = std::move(sets);
    }
  }
  return p;
}

// Walks the whole subtree and matches node names exactly; a part without an entry keeps its
// colour.
void Recolour(Node* n, const Parts& parts) {
  if (auto* m = n->GetComponent<MeshRenderer>())
    if (auto it = parts.find(n->name); it != parts.end()) m->color = it->second;
  for (int i = 0; i < n->childCount(); ++i) Recolour(n->child(i), parts);
}

}  // namespace

bool SkinLooks::Recoloured(int id) { return P().looks.count(id) > 0; }

int SkinLooks::ModelSkin(int id) {
  if (!Recoloured(id)) return id;
  // The thousands digit tells the kind: 1023 / 1000 is 1, a car.
  switch (id / 1000) {
    case 1: return kBaseCar;
    case 3: return kBaseExhaust;
    case 4: return kBaseRole;
    default: return id;
  }
}

void SkinLooks::Apply(Node* model, int id, int variant) {
  // Tile::SkinUp calls this before it checks that the model loaded.
  if (!model) return;
  auto it = P().looks.find(id);
  if (it == P().looks.end() || it->second.empty()) return;
  const auto& sets = it->second;
  // The variant wraps round the sets: 4 with three sets picks set 1, and with a single set every
  // variant picks set 0. A negative variant counts as 0.
  Recolour(model, sets[size_t(variant >= 0 ? variant : 0) % sets.size()]);
}

std::vector<int> SkinLooks::Ids() {
  std::vector<int> ids;
  for (const auto& [id, sets] : P().looks) ids.push_back(id);
  return ids;
}

std::string SkinLooks::LoadError() { return P().error; }

}  // namespace unpark

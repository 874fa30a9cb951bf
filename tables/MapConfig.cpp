/*
 * Turns the text of the level-map file into a table of maps and answers lookups by level. Load
 * fetches the text and hands it to Parse, which takes one level at a time through ReadMap,
 * ReadTile and ReadInt. These helpers return an empty optional on success or the first problem
 * with its dotted path, and that problem ends the whole parse. Lookups build a text key with
 * LevelKey and search mapTiles, so they find nothing until Load has filled it.
 */
#include "tables/MapConfig.h"

#include "engine/CachedAsset.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/TextAssetLoader.h"
#include "tables/CsvBase.h"
#include "tables/MapChecks.h"

namespace unpark {
namespace {

using Json = nlohmann::ordered_json;

// Carries no file or position, since the parsed tree keeps none; Parse adds the file name when it
// makes a LoadError.
struct MapError {
  std::string member;
  std::string message;
};

const char* TypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_float: return "a decimal number";
    default: return "an integer out of range";
  }
}

// The JSON library holds non-negative integers as unsigned and negative ones as signed, so each
// kind is compared with its own limit before narrowing. 2147483647 is accepted and 2147483648
// refused; 3.0 is a decimal to the library and is refused too. On failure `out` keeps its old
// value.
std::optional<MapError> ReadInt(const Json& v, const std::string& path, int32_t& out) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u <= static_cast<uint64_t>(INT32_MAX)) {
        out = static_cast<int32_t>(u);
        return std::nullopt;
      }
    } else {
      auto s = v.get<int64_t>();
      if (s >= INT32_MIN && s <= INT32_MAX) {
        out = static_cast<int32_t>(s);
        return std::nullopt;
      }
    }
    return MapError{path, "expected a 32-bit integer, got " + v.dump()};
  }
  return MapError{path, std::string("expected an integer, got ") + TypeName(v)};
}

// A member holding null counts as found, so the type check after it reports the null. `out` points
// into the parsed tree and is valid only while that tree lives.
std::optional<MapError> Member(const Json& obj, const std::string& path, const char* name, const Json*& out) {
  auto it = obj.find(name);
  if (it == obj.end()) return MapError{path + "." + name, "missing"};
  out = &*it;
  return std::nullopt;
}

std::optional<MapError> IntMember(const Json& obj, const std::string& path, const char* name, int32_t& out) {
  const Json* v = nullptr;
  // Keeps the full path that Member built and replaces just the message, to tell what type was
  // expected.
  if (auto e = Member(obj, path, name, v)) return MapError{e->member, "missing (expected an integer)"};
  return ReadInt(*v, path + "." + name, out);
}

// The mode is found by the first of "0_", "1_", "2_" that the name contains (else boss); the
// level number stands between the first underscore and the next one or the end.
std::optional<MapError> ReadLevelName(const std::string& name, EmLvType& emlvt, int32_t& lv) {
  if (name.find("0_") != std::string::npos) {
    emlvt = EmLvType::ORDINARY;
  } else if (name.find("1_") != std::string::npos) {
    emlvt = EmLvType::DIFFICULTY;
  } else if (name.find("2_") != std::string::npos) {
    emlvt = EmLvType::BIGCAR;
  } else {
    emlvt = EmLvType::BOSS;
  }
  // For "0_7", us is 1 and there is no second underscore, so num is "7". For "0_7_b", end is 3 and
  // the length is 3 - 1 - 1 = 1, again "7".
  size_t us = name.find('_');
  if (us == std::string::npos) return MapError{name, "a level name is MODE_LEVEL (such as 0_7)"};
  size_t end = name.find('_', us + 1);
  std::string num = name.substr(us + 1, end == std::string::npos ? std::string::npos : end - us - 1);
  auto v = CsvCell::ToInt(num);
  if (!v) return MapError{name, "a level name is MODE_LEVEL (such as 0_7); \"" + num + "\" is not a level number"};
  lv = *v;
  return std::nullopt;
}

// Stops at the first bad member, which leaves `tile` partly filled; ReadMap then drops it.
std::optional<MapError> ReadTile(const Json& v, const std::string& path, TileData& tile) {
  if (!v.is_object()) return MapError{path, std::string("expected an object, got ") + TypeName(v)};
  int32_t t = 0;
  if (auto e = IntMember(v, path, "t", t)) return e;
  tile.emtt = static_cast<EmTType>(t);
  if (auto e = IntMember(v, path, "i", tile.idx)) return e;
  if (auto e = IntMember(v, path, "a", tile.angle)) return e;
  if (auto e = IntMember(v, path, "c", tile.color)) return e;
  const Json* rs = nullptr;
  if (auto e = Member(v, path, "rs", rs)) return MapError{e->member, "missing (expected an object of cells)"};
  if (!rs->is_object()) return MapError{path + ".rs", std::string("expected an object of cells, got ") + TypeName(*rs)};
  tile.rs.reserve(rs->size());
  // The cells keep their file order, which is the order of the route. Their names serve just to
  // point at a bad cell, as in "0_7.tiles.4.rs.2".
  for (const auto& [name, cell] : rs->items()) {
    int32_t c = 0;
    if (auto e = ReadInt(cell, path + ".rs." + name, c)) return e;
    tile.rs.push_back(c);
  }
  // A pedestrian walks its route; without one it would have nowhere to go.
  if (tile.emtt == EmTType::ROLE0 && tile.rs.empty())
    return MapError{path + ".rs", "a pedestrian (t 15) needs at least one route cell"};
  return std::nullopt;
}

std::optional<MapError> ReadMap(const Json& v, const std::string& name, MapTile& map) {
  if (!v.is_object()) return MapError{name, std::string("expected an object, got ") + TypeName(v)};
  const Json* key = nullptr;
  if (auto e = Member(v, name, "key", key)) return MapError{e->member, "missing (expected a string)"};
  if (!key->is_string()) return MapError{name + ".key", std::string("expected a string, got ") + TypeName(*key)};
  map.key = key->get<std::string>();
  // Mode and level come from the name the map is stored under, so they agree with the key used for
  // lookups whatever the "key" member says.
  if (auto e = ReadLevelName(name, map.emlvt, map.lv)) return e;
  struct Field {
    const char* name;
    int32_t MapTile::*member;
  };
  // All eight numbers are required: a map without a time limit must still write limitTime, as 0
  // for example. Adding a row here makes that member mandatory in every level file.
  static constexpr Field kFields[] = {{"width", &MapTile::width},         {"height", &MapTile::height},
                                      {"bossToLv", &MapTile::bossToLv},   {"limitTime", &MapTile::limitTime},
                                      {"limitStep", &MapTile::limitStep}, {"starStep3", &MapTile::starStep3},
                                      {"starStep2", &MapTile::starStep2}, {"starStep1", &MapTile::starStep1}};
  for (const Field& f : kFields)
    if (auto e = IntMember(v, name, f.name, map.*f.member)) return e;
  const Json* tiles = nullptr;
  if (auto e = Member(v, name, "tiles", tiles)) return MapError{e->member, "missing (expected an object of pieces)"};
  if (!tiles->is_object())
    return MapError{name + ".tiles", std::string("expected an object of pieces, got ") + TypeName(*tiles)};
  map.tiles.reserve(tiles->size());
  for (const auto& [tname, tv] : tiles->items()) {
    // A fresh piece on each pass, because ReadTile appends to rs and would otherwise add to the
    // previous piece's route.
    TileData tile;
    if (auto e = ReadTile(tv, name + ".tiles." + tname, tile)) return e;
    map.tiles.push_back(std::move(tile));
  }
  return std::nullopt;
}


}  // namespace

MapConfig& MapConfig::Ins() { return World::Current().Get<MapConfig>(); }

// All or nothing: when an error is returned `out` is empty, even if earlier levels had been read
// well.
std::optional<LoadError> MapConfig::Parse(std::string_view text, const std::string& file, MapStore& out, MapRules rules) {
  out.clear();
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // byte is one past the offending character
    auto [line, col] = TextLineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    // The library's message opens with its own tag and position. Cutting to "syntax error" drops
    // them, as line and col already tell the place.
    std::string what = e.what();
    auto cut = what.find("syntax error");
    return LoadError{file, line, col, "", "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut))};
  } catch (const Json::exception& e) {
    // A number too large for any integer or float type.
    std::string what = e.what();
    // Skips the bracketed tag at the front of the library's message; the 2 covers the bracket and
    // the space. This exception has no byte offset, so line and column stay 0.
    auto cut = what.find("] ");
    return LoadError{file, 0, 0, "", "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2))};
  }
  if (!root.is_object()) return LoadError{file, 0, 0, "", std::string("expected one object of levels, got ") + TypeName(root)};
  out.reserve(root.size());
  for (const auto& [name, value] : root.items()) {
    // An entry with an empty name is passed over before its value is looked at, so it may hold
    // anything.
    if (name.empty()) continue;
    MapTile map;
    if (auto e = ReadMap(value, name, map)) {
      out.clear();
      return LoadError{file, 0, 0, e->member, e->message};
    }
    // The game never builds a map it cannot: a width of 0 divides by zero, a huge one exhausts
    // memory, a piece off the lot makes a level that cannot be won.
    if (rules == MapRules::Check) {
      std::vector<std::string> problems = MapChecks::Buildable(name, map);
      if (!problems.empty()) {
        out.clear();
        // Each problem starts with the level name, which LoadError already carries, so the name
        // and the two characters after it are cut. For "0_7" the text begins at index 5. A problem
        // shorter than that would make substr throw.
        return LoadError{file, 0, 0, name, problems.front().substr(name.size() + 2)};
      }
    }
    out.Put(name, std::move(map));
  }
  return std::nullopt;
}

// The callback captures `this`, so the MapConfig must still exist when the text arrives. Filling
// the table again invalidates pointers handed out by earlier lookups.
void MapConfig::Load(std::function<void()> func, std::function<void(const LoadError&)> onError) {
  TextAssetLoader::LoadTextAsync(kAssetName, nullptr,
                                 [this, func = std::move(func), onError = std::move(onError)](std::optional<TextAsset> asset) {
                                   std::optional<LoadError> err;
                                   if (!asset) {
                                     // A missing file leaves mapTiles as it was, while a file that
                                     // fails in Parse leaves it empty.
                                     err = LoadError{"config/mapJson", 0, 0, "", "level-map file not found"};
                                   } else {
                                     err = Parse(asset->text, AssetDisplayName(*asset), mapTiles);
                                   }
                                   if (err) {
                                     Log::Error(err->ToString());
                                     if (onError) onError(*err);
                                     return;
                                   }
                                   if (func) func();
                                 });
}

// The enum's number becomes the prefix, so its values must match those ReadLevelName looks for.
// Keys are compared as text: level 7 finds "0_7" but not "0_07".
std::string MapConfig::LevelKey(EmLvType emlvt, int32_t idx) {
  return std::to_string(static_cast<int32_t>(emlvt)) + "_" + std::to_string(idx);
}

// The pointer refers to the table's own storage; don't keep it across another Load.
const MapTile* MapConfig::FindMapWithKey(const std::string& key) const { return mapTiles.Find(key); }

const MapTile* MapConfig::FindMapWithTypeIdx(EmLvType emlvt, int32_t idx) const {
  return FindMapWithKey(LevelKey(emlvt, idx));
}

const MapTile* MapConfig::GetCurMapTile() const {
  // The source is asked on each call, so the result follows the player's progress without being
  // stored here.
  auto [emlvt, lv] = curLevel_ ? curLevel_() : std::pair{EmLvType::ORDINARY, 0};
  return FindMapWithTypeIdx(emlvt, lv);
}

// Scans the whole table and returns maps in file order, which need not be level order; empty when
// the mode has none.
std::vector<const MapTile*> MapConfig::FindAllMapTiles(EmLvType emlvt) const {
  std::vector<const MapTile*> out;
  for (const auto& [name, map] : mapTiles)
    if (map.emlvt == emlvt) out.push_back(&map);
  return out;
}

}  // namespace unpark

/*
 * Turns map file text into a MapStore, and a list of maps back into such text. Reading loads the
 * whole file, hands it to MapConfig::Parse and returns nullopt if either step fails. Writing
 * appends to one string, with two small helpers for quoted text and numeric members, whose comma
 * placement the writer has to fit around.
 */
#include "tools/generator/MapFile.h"

#include "engine/AssetPath.h"

namespace unpark::generator {
namespace {

void Quoted(std::string& out, const std::string& s) {
  out += '"';
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  out += '"';
}

// Starts with the comma, so the object must already hold a member: Member(out, "i", 5) appends `,
// "i": 5`.
void Member(std::string& out, const char* name, int32_t value) {
  out += ", \"";
  out += name;
  out += "\": ";
  out += std::to_string(value);
}

}  // namespace

std::optional<MapStore> ReadMapFile(const std::string& path, std::string* error) {
  auto text = AssetPath::ReadFile(path);
  if (!text) {
    if (error) *error = path + ": cannot read the file";
    return std::nullopt;
  }
  MapStore store;
  if (auto err = MapConfig::Parse(*text, path, store)) {
    if (error) *error = err->ToString();
    return std::nullopt;
  }
  return store;
}

std::string WriteMapFile(const std::vector<MapTile>& maps) {
  std::string out = "{\n";
  for (size_t m = 0; m < maps.size(); ++m) {
    const MapTile& map = maps[m];
    out += ' ';
    Quoted(out, map.key);
    out += ": {\"key\": ";
    Quoted(out, map.key);
    Member(out, "width", map.width);
    Member(out, "height", map.height);
    Member(out, "bossToLv", map.bossToLv);
    Member(out, "limitTime", map.limitTime);
    Member(out, "limitStep", map.limitStep);
    Member(out, "starStep3", map.starStep3);
    Member(out, "starStep2", map.starStep2);
    Member(out, "starStep1", map.starStep1);
    out += ", \"tiles\": {\n";
    for (size_t k = 0; k < map.tiles.size(); ++k) {
      const TileData& t = map.tiles[k];
      // The key is the piece's position in the list; its cell goes under "i". "t" is written by
      // hand because Member's leading comma can't follow the opening brace.
      out += "   \"" + std::to_string(k) + "\": {\"t\": " + std::to_string(static_cast<int32_t>(t.emtt));
      Member(out, "i", t.idx);
      Member(out, "a", t.angle);
      Member(out, "c", t.color);
      out += ", \"rs\": {";
      for (size_t r = 0; r < t.rs.size(); ++r) {
        if (r) out += ", ";
        out += "\"" + std::to_string(r) + "\": " + std::to_string(t.rs[r]);
      }
      out += "}}";
      out += k + 1 < map.tiles.size() ? ",\n" : "\n";
    }
    out += m + 1 < maps.size() ? " }},\n" : " }}\n";
  }
  out += "}\n";
  return out;
}

}  // namespace unpark::generator

/*
 * Turns loaded tables and level maps into JSON and ends a command with one line of output. The
 * builders only return values; Print and Fail write them and return the exit code, so a command
 * can return their result directly.
 */
#include "app/tool/tables_json.h"

namespace unpark::tooljson {

// Rows stay an array with the key beside the cells, in the order csv.rows iterates.
Json Csv(const CsvFile& csv) {
  Json j = Json::object();
  j["header"] = csv.header;
  Json rows = Json::array();
  for (const auto& [key, row] : csv.rows) {
    Json cells = Json::object();
    // Needs a header for each cell; a row of 2 cells under 3 headers just lacks the third key.
    for (size_t c = 0; c < row.cells.size(); ++c) cells[csv.header[c]] = row.cells[c];
    rows.push_back(Json{{"key", key}, {"cells", std::move(cells)}});
  }
  j["rows"] = std::move(rows);
  return j;
}

// Assignment order is output order, because Json keeps insertion order.
Json Map(const std::string& name, const MapTile& map) {
  Json j = Json::object();
  j["name"] = name;
  j["key"] = map.key;
  j["emlvt"] = static_cast<int32_t>(map.emlvt);
  j["lv"] = map.lv;
  j["width"] = map.width;
  j["height"] = map.height;
  j["bossToLv"] = map.bossToLv;
  j["limitTime"] = map.limitTime;
  j["limitStep"] = map.limitStep;
  j["starStep3"] = map.starStep3;
  j["starStep2"] = map.starStep2;
  j["starStep1"] = map.starStep1;
  Json tiles = Json::array();
  for (const TileData& t : map.tiles) {
    Json tj = Json::object();
    tj["t"] = static_cast<int32_t>(t.emtt);
    tj["i"] = t.idx;
    tj["a"] = t.angle;
    tj["c"] = t.color;
    tj["rs"] = t.rs;
    tiles.push_back(std::move(tj));
  }
  j["tiles"] = std::move(tiles);
  return j;
}

int Print(const Json& j) {
  // Indent -1 keeps the document on one line; without the replace handler, dump throws on invalid
  // UTF-8.
  std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int Fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

int Fail(const LoadError& err) { return Fail(err.ToString()); }

}  // namespace unpark::tooljson

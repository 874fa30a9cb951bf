#pragma once
// JSON views of tables and maps for unpark-tool, keys in the order readers expect.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "tables/CsvText.h"
#include "tables/LoadError.h"
#include "tables/MapTile.h"
#include "tables/TBCsvData.h"

namespace unpark::tooljson {

using Json = nlohmann::ordered_json;

template <typename T>
Json Record(const T& rec) {
  Json j = Json::object();
  j["id"] = rec.id;
  for (const auto& col : T::Columns())
    std::visit([&](auto member) { j[col.name] = rec.*member; }, col.member);
  return j;
}

Json Csv(const CsvFile& csv);
Json Map(const std::string& name, const MapTile& map);

// Prints the document (UTF-8 kept as is, bad bytes replaced) and returns 0.
int Print(const Json& j);
// One line on stderr, nothing on stdout; returns 1.
int Fail(const LoadError& err);
int Fail(const std::string& line);

}  // namespace unpark::tooljson

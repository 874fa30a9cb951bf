// unpark-tool table NAME FILE: a table text as typed records of its record class, with the log
// lines the loading wrote (such as "title is null" for a column the header lacks).
#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "tables/CsvBase.h"
#include "tables/TableRecords.h"

namespace unpark {
namespace {

int RunTable(const std::vector<std::string>& args) {
  std::string names;
  ForEachTableClass([&]<typename T>() { names += (names.empty() ? "" : ", ") + std::string(T::kTable); });
  if (args.size() != 2) return tooljson::Fail("usage: unpark-tool table NAME FILE (NAME: " + names + ")");
  const std::string& name = args[0];
  const std::string& file = args[1];
  int rc = -1;
  ForEachTableClass([&]<typename T>() {
    if (rc >= 0 || name != T::kTable) return;
    auto text = AssetPath::ReadFile(file);
    if (!text) {
      rc = tooljson::Fail(file + ": cannot read the file");
      return;
    }
    CsvTable<T> table;
    std::optional<LoadError> err;
    tooljson::Json log = tooljson::Json::array();
    {
      LogCapture capture;
      err = CsvBase::LoadCsvData<T>(*text, file, table);
      for (const auto& line : capture.infos) log.push_back(line);
    }
    if (err) {
      rc = tooljson::Fail(*err);
      return;
    }
    tooljson::Json records = tooljson::Json::array();
    for (const auto& [id, rec] : table) records.push_back(tooljson::Record(*rec));
    rc = tooljson::Print(tooljson::Json{{"records", std::move(records)}, {"log", std::move(log)}});
  });
  if (rc < 0) return tooljson::Fail("unpark-tool table: unknown table '" + name + "' (one of: " + names + ")");
  return rc;
}

ToolCommand tableCommand("table", "table NAME FILE       a CSV table as typed records of the table NAME", RunTable);

}  // namespace
}  // namespace unpark

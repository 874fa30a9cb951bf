// unpark-tool csv FILE: a table text as the loader reads it, rows in table order.
#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "engine/AssetPath.h"
#include "tables/CsvBase.h"

namespace unpark {
namespace {

int RunCsv(const std::vector<std::string>& args) {
  if (args.size() != 1) return tooljson::Fail("usage: unpark-tool csv FILE");
  auto text = AssetPath::ReadFile(args[0]);
  if (!text) return tooljson::Fail(args[0] + ": cannot read the file");
  CsvFile csv;
  if (auto err = CsvBase::LoadCsvFile(*text, args[0], csv)) return tooljson::Fail(*err);
  return tooljson::Print(tooljson::Csv(csv));
}

ToolCommand csvCommand("csv", "csv FILE              a CSV table's header and rows as the game reads them", RunCsv);

}  // namespace
}  // namespace unpark

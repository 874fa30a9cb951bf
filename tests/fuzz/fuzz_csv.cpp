// Any text through the table reader and into typed records: an error value or tables, never a
// crash. The cells found must fit the header.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "tables/CsvBase.h"
#include "tables/TableRecords.h"

using namespace unpark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Log::SetInfoToStderr(false);
    Log::SetErrorToStderr(false);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CsvFile csv;
  if (!CsvBase::LoadCsvFile(text, "fuzz.csv", csv)) {
    for (const auto& [key, row] : csv.rows)
      if (row.cells.size() > csv.header.size() || row.cells.empty() || row.cells[0] != key || row.line < 1) std::abort();
  }
  CsvTable<TSkin> skins;
  (void)CsvBase::LoadCsvData<TSkin>(text, "fuzz.csv", skins);
  CsvTable<TaskData> tasks;
  (void)CsvBase::LoadCsvData<TaskData>(text, "fuzz.csv", tasks);
  return 0;
}

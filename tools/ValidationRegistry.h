#pragma once
// The checks `unpark-tool validate` runs over the packaged assets, as a list of named checks that
// any file can extend. Registering from a file of the unpark-tool executable (app/tool/) with a
// static Registrar always works; a file inside a static library must be referenced from the
// executable, or the linker leaves its registrar out.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/CsvManager.h"
#include "tables/CsvText.h"
#include "tables/LoadError.h"
#include "tables/MapConfig.h"

namespace unpark {

// What the checks share, read once before they run. A file that did not read is in the errors
// and leaves its part empty.
struct ValidationContext {
  ValidationContext() = default;
  ValidationContext(const ValidationContext&) = delete;  // `levels` points into `maps`
  ValidationContext& operator=(const ValidationContext&) = delete;
  std::string assetsRoot;
  CsvManager tables;                        // every table that read
  std::vector<std::string> tableFiles;      // by table, the file shown in messages ("" if missing)
  std::vector<CsvFile> tableTexts;          // by table, the raw rows
  std::vector<LoadError> tableErrors;
  std::vector<std::string> missingColumns;  // "FILE: column NAME ...", one per column a table lacks
  std::string mapFile;
  std::optional<MapStore> maps;             // nullopt when the map file did not read
  std::optional<LoadError> mapError;
  int jobs = 1;                             // worker threads a check may spread its levels over

  // Why each map that cannot be built is refused ("KEY: rule"), in file order.
  std::vector<std::string> unbuildable;
  // The levels of `maps` that can be built, in file order, for checks that go through them by index.
  std::vector<std::pair<std::string, const MapTile*>> levels;
  const std::vector<std::pair<std::string, const MapTile*>>& Levels() const { return levels; }
  // Their indices, the levels with the most pieces (the slowest to check) first.
  std::vector<size_t> LargestLevelsFirst() const;

  // Reads the tables and the map file under `root` (which becomes the assets root).
  static std::unique_ptr<ValidationContext> Load(const std::string& root);
};

using Problems = std::vector<std::string>;

struct ValidationCheck {
  std::string name;
  std::function<void(const ValidationContext&, Problems&)> run;
};

class ValidationRegistry {
 public:
  static void Add(ValidationCheck check);
  static const std::vector<ValidationCheck>& All();
  struct Registrar {
    Registrar(std::string name, std::function<void(const ValidationContext&, Problems&)> run) {
      Add({std::move(name), std::move(run)});
    }
  };
};

}  // namespace unpark

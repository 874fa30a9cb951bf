// unpark-tool generate --mode ordinary|challenge|rescue|boss --count N --seed S [--first LV]:
// a map file of generated levels on stdout.
#include <cstdio>

#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "tables/CsvCell.h"
#include "tools/generator/LevelGenerator.h"
#include "tools/generator/MapFile.h"

namespace unpark {
namespace {

// Two option words differ from their enum names: challenge is DIFFICULTY and rescue is BIGCAR. The
// match is exact, so "Boss" gives nullopt, which RunGenerate turns into an error.
std::optional<EmLvType> ModeNamed(const std::string& s) {
  if (s == "ordinary") return EmLvType::ORDINARY;
  if (s == "challenge") return EmLvType::DIFFICULTY;
  if (s == "rescue") return EmLvType::BIGCAR;
  if (s == "boss") return EmLvType::BOSS;
  return std::nullopt;
}

int RunGenerate(const std::vector<std::string>& args) {
  const char* usage = "usage: unpark-tool generate --mode ordinary|challenge|rescue|boss --count N --seed S [--first LV]";
  std::optional<EmLvType> mode;
  // Only first has a starting value, which makes --first optional; count stays empty so the check
  // after the loop can tell it was never given.
  std::optional<int32_t> count, first = 0;
  std::optional<uint64_t> seed;
  // Arguments are taken as name and value pairs. With "--mode boss --count", i reaches 2, no value
  // follows at 3, and the usage is returned. A repeated option overwrites the earlier value.
  for (size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return tooljson::Fail(usage);
    const std::string& name = args[i];
    const std::string& value = args[i + 1];
    if (name == "--mode") {
      mode = ModeNamed(value);
      if (!mode) return tooljson::Fail("--mode must be ordinary, challenge, rescue or boss");
    } else if (name == "--count") {
      count = CsvCell::ToInt(value);
      if (!count || *count <= 0 || *count > 10000) return tooljson::Fail("--count needs a whole number from 1 to 10000");
    } else if (name == "--first") {
      first = CsvCell::ToInt(value);
      if (!first || *first < 0 || *first > 100000) return tooljson::Fail("--first needs a whole number from 0 to 100000");
    } else if (name == "--seed") {
      auto s = CsvCell::ToInt(value);
      // Negatives are refused before the cast to unsigned, where -1 would wrap to a huge seed.
      if (!s || *s < 0) return tooljson::Fail("--seed needs a whole number from 0 to 2147483647");
      seed = static_cast<uint64_t>(*s);
    } else {
      return tooljson::Fail(usage);
    }
  }
  // Also catches an empty argument list, for which the loop never runs.
  if (!mode || !count || !seed) return tooljson::Fail(usage);
  std::vector<MapTile> maps;
  for (auto& level : generator::GenerateLevels(*mode, *first, *count, *seed)) maps.push_back(std::move(level.map));
  std::string text = generator::WriteMapFile(maps);
  // Written only once all levels are built, so a refused argument leaves stdout empty and a
  // redirected map file holds no error text.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

ToolCommand generateCommand("generate",
                            "generate --mode ordinary|challenge|rescue|boss --count N --seed S [--first LV]  "
                            "random solvable levels as a map file",
                            RunGenerate);

}  // namespace
}  // namespace unpark

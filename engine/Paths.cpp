/*
 * Holds the data folder and the assets root as process-wide strings. The data folder starts empty,
 * and the first DataDir call fills it with the default unless SetDataDir has stored another.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "BuildInfo.h"

namespace fs = std::filesystem;

namespace unpark {
namespace {
std::string& DataSlot() {
  static std::string s;
  return s;
}
std::string& AssetsSlot() {
  static std::string s = UNPARK_SOURCE_ASSETS;
  return s;
}
}  // namespace

// A variable that is set but empty counts as unset; with neither, the folder is relative to the
// working directory.
std::string Paths::DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/unpark";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/unpark";
  return "./unpark-data";
}

std::string Paths::DataDir() {
  if (DataSlot().empty()) SetDataDir(DefaultDataDir());
  return DataSlot();
}

bool Paths::SetDataDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Stored even when the folder could not be made, so DataDir keeps returning this path.
  DataSlot() = dir;
  return fs::is_directory(dir, ec);
}

std::string Paths::AssetsRoot() { return AssetsSlot(); }
void Paths::SetAssetsRoot(const std::string& dir) { AssetsSlot() = dir; }

std::string Paths::FindAssetsRoot(const std::string& argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0, ec);
  fs::path beside = exe.parent_path() / "assets";
  // Requiring the config subfolder keeps an unrelated assets folder from being taken.
  if (fs::is_directory(beside / "config", ec)) return beside.string();
  return UNPARK_SOURCE_ASSETS;
}

}  // namespace unpark

/*
 * Looks up overlays by name in one table shared by the whole program, which Set can extend or
 * overwrite. The table is a map, so a pointer from Find stays valid when entries are added, and
 * shows later changes to its entry.
 */
#include "engine/backend/sdl/MaterialOverlays.h"

#include <map>

namespace unpark {
namespace {

std::map<std::string, MaterialOverlay>& Table() {
  static std::map<std::string, MaterialOverlay> t = {
      {"mat/freeze", {{0.70f, 0.88f, 1.0f, 1}, {0.10f, 0.22f, 0.38f, 1}, 0}},
      {"mat/thunder", {{1.0f, 1.0f, 0.75f, 1}, {0.45f, 0.42f, 0.10f, 1}, 6}},
      {"mat/glow", {{1, 1, 1, 1}, {0.35f, 0.35f, 0.30f, 1}, 0}},
  };
  return t;
}

}  // namespace

const MaterialOverlay* MaterialOverlays::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  auto& t = Table();
  auto it = t.find(name);
  // The exact spelling goes first; only a miss pays for the copy, which turns "mat\glow.x" into
  // "mat/glow".
  if (it == t.end()) {
    // Model files may name a material with a backslash or an extension.
    std::string n = name;
    for (char& c : n)
      if (c == '\\') c = '/';
    size_t dot = n.rfind('.'), slash = n.rfind('/');
    // A dot before the last slash belongs to a folder name and stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) n.resize(dot);
    it = t.find(n);
  }
  return it == t.end() ? nullptr : &it->second;
}

void MaterialOverlays::Set(const std::string& name, const MaterialOverlay& overlay) { Table()[name] = overlay; }

}  // namespace unpark

#pragma once
// Helpers shared by the loaders of packaged text assets: the place of a byte in a text, for error
// messages a person can act on, and a load-once cache of parsed assets keyed by normalised name.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace unpark {

// 1-based line and column of the byte at `byte`.
inline std::pair<int, int> TextLineColumn(std::string_view text, size_t byte) {
  int line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// Parsed assets never change, so one cache serves every World; the lock is for Worlds on other
// threads (recursive: a parse may load another asset of the same kind).
template <typename T>
struct AssetCache {
  std::recursive_mutex mu;
  std::map<std::string, std::shared_ptr<const T>, std::less<>> map;
};

// The cached asset, or it read, parsed and cached. T has `assetName` and a `root` with a `name`,
// which defaults to the last step of the asset name. Failures are logged under `kind`.
template <typename T, typename Parse>
std::shared_ptr<const T> LoadCachedAsset(std::string_view kind, std::string_view assetName, AssetCache<T>& cache,
                                         Parse parse) {
  const std::string k(kind);
  auto norm = AssetPath::Normalize(assetName);
  if (!norm) {
    Log::Error(k + ": \"" + std::string(assetName) + "\": not a valid asset name");
    return nullptr;
  }
  std::lock_guard lock(cache.mu);
  if (auto it = cache.map.find(*norm); it != cache.map.end()) return it->second;
  std::string file;
  auto text = AssetPath::ReadText(*norm, &file);
  if (!text) {
    Log::Error(k + ": \"" + *norm + "\": no such asset under " + Paths::AssetsRoot());
    return nullptr;
  }
  std::string err;
  std::shared_ptr<const T> parsed = parse(*text, file, &err);
  if (!parsed) {
    Log::Error(k + ": " + err);
    return nullptr;
  }
  auto asset = std::const_pointer_cast<T>(parsed);
  asset->assetName = *norm;
  if (asset->root.name.empty()) {
    size_t slash = norm->rfind('/');
    asset->root.name = slash == std::string::npos ? *norm : norm->substr(slash + 1);
  }
  cache.map[*norm] = asset;
  return asset;
}

}  // namespace unpark

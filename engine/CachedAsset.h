#pragma once
// Helpers shared by the loaders of packaged text assets: the place of a byte in a text, for error
// messages a person can act on, and a load-once cache of parsed assets keyed by normalised name.
#include <map>
#include <memory>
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

template <typename T>
using AssetCache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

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
  if (auto it = cache.find(*norm); it != cache.end()) return it->second;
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
  cache[*norm] = asset;
  return asset;
}

}  // namespace unpark

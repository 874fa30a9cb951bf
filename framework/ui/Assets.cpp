/*
 * Turns asset paths into shared read-only objects for prefabs, sprites and texts. Loaders give
 * nullptr when the path or its file cannot be resolved. A Prefab is filled with either a widget
 * template or a model template, and Instantiate later picks the matching factory.
 */
#include "framework/ui/Assets.h"

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/model/ModelCache.h"
#include "engine/ui/UITemplates.h"

namespace unpark {

Node* Prefab::Instantiate(Node* parent) const {
  if (ui) return UITemplates::Instantiate(*ui, parent);
  if (model) return ModelCache::Instantiate(*model, parent);
  return nullptr;
}

std::shared_ptr<const Prefab> AssetKind<Prefab>::Load(const std::string& path) {
  auto norm = AssetPath::Normalize(path);
  if (!norm) return nullptr;
  auto p = std::make_shared<Prefab>();
  p->path = *norm;
  // Widget trees live under prefabs/; everything else is a model-format file.
  if (norm->rfind("prefabs/", 0) == 0) {
    // The result is dropped: this is a test that the file resolves, so a missing one ends here
    // before the template loader is asked.
    if (!AssetPath::ResolveText(*norm)) return nullptr;
    p->ui = UITemplates::Load(*norm);
    if (!p->ui) return nullptr;
  } else {
    if (!AssetPath::ResolveText(*norm)) return nullptr;
    p->model = ModelCache::Load(*norm);
    if (!p->model) return nullptr;
  }
  return p;
}

bool ReadPngSize(const std::string& bytes, Vec2* size) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // so the reads at 16 and 20 stay in bounds.
  if (bytes.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(bytes[static_cast<size_t>(i)]) != kSig[i]) return false;
  if (bytes.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // Big-endian: 00 00 01 00 gives 256. The unsigned cast keeps bytes from 0x80 up from
    // sign-extending into the higher bits.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  *size = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
  return true;
}

std::shared_ptr<const SpriteAsset> AssetKind<SpriteAsset>::Load(const std::string& path) {
  auto norm = AssetPath::Normalize(path);
  if (!norm) return nullptr;
  auto file = AssetPath::Resolve(*norm, {".png"});
  if (!file) return nullptr;
  auto s = std::make_shared<SpriteAsset>();
  s->name = *norm;
  // The size is optional: an unreadable file or header still yields a sprite, with its size left
  // as constructed.
  if (auto bytes = AssetPath::ReadFile(*file)) ReadPngSize(*bytes, &s->size);
  return s;
}

std::shared_ptr<const TextAsset> AssetKind<TextAsset>::Load(const std::string& path) {
  std::string resolved;
  auto text = AssetPath::ReadText(path, &resolved);
  if (!text) return nullptr;
  auto t = std::make_shared<TextAsset>();
  t->name = path;
  t->path = resolved;
  t->text = std::move(*text);
  return t;
}

}  // namespace unpark

#pragma once
// Pictures addressed by source path ("gameres/skin/1014") that were packed into sprite atlases at
// build time: the configs under "Sprite2Atlas/" say which atlas holds which path; an atlas is read
// once, on first demand, and kept. A sprite is a pixel rectangle on one of its atlas's pages, which
// the renderer turns into a texture region.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/MonoSingleton.h"

namespace unpark {

struct AtlasFrame {
  std::string name;      // name inside the atlas ("common.coins")
  std::string pageFile;  // asset name of the page image ("Sprite2Atlas/atlas/gameres_0.png")
  int pageW = 0, pageH = 0;
  int x = 0, y = 0, w = 0, h = 0;  // pixels, origin at the page's top left
};

// One atlas's frame table (a JSON text: "pages" [{file, w, h}], "sprites" {name: {page, x, y, w, h}}).
class SpriteAtlas {
 public:
  std::string path;
  std::map<std::string, AtlasFrame> sprites;
  const AtlasFrame* Find(const std::string& name) const;
  // Reads "<atlasPath>.atlas"; nullptr with the file and the place in *error when it cannot.
  static std::shared_ptr<SpriteAtlas> Read(const std::string& atlasPath, std::string* error);
};

struct ConfigJson {
  std::string atlasPath;
  std::string srcPath;
  std::string splitChar;
  std::vector<std::string> m_HandledSpritePaths;  // only while reading or writing
  std::set<std::string> handledSpritePaths;

  // Throws std::runtime_error naming the file and the member on malformed text.
  static ConfigJson Parse(const std::string& text, const std::string& file);
  std::string ToJson();

  std::string GetHandlePath(const std::string& path);
  bool IsContainsSprite(const std::string& path) { return IsContainsSpriteWithHandlePath(GetHandlePath(path)); }
  bool IsContainsSpriteWithHandlePath(const std::string& handlePath) const {
    return handledSpritePaths.count(handlePath) > 0;
  }
  void AddHandledPath(const std::string& handlePath) { handledSpritePaths.insert(handlePath); }
  void RemoveHandledPath(const std::string& handlePath) { handledSpritePaths.erase(handlePath); }
  std::string PraseSrcHandlePathToAtlasName(const std::string& shortPath) const;
  std::string PraseAtlasNameToSrcHandlePath(const std::string& atlasName) const;
  std::string PraseSrcFullPathToAltasName(const std::string& srcSpritePath);
  std::string PraseAtlasNameToSrcFullPath(const std::string& atlasName);

 private:
  const std::string& Src();  // srcPath with its trailing "/"
};

class SpriteLoadTweaks : public MonoSingleton<SpriteLoadTweaks> {
 public:
  static constexpr const char* kTypeName = "SpriteLoadTweaks";
  static constexpr const char* JSON_CONFIG_ROOT_PATH = "Sprite2Atlas/";
  using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using SpriteCallback = std::function<void(const AtlasFrame*)>;

  bool TryInit();
  bool TryGetPathInAtlas(const std::string& fullPath, std::string& atlasKey, std::string& handlePath);
  void LoadSprite(const std::string& atlasKey, const std::string& handlePath, SpriteCallback callback);
  void LoadAtlas(ConfigJson& config, AtlasCallback callback);

  struct Entry {
    ConfigJson config;
    std::shared_ptr<SpriteAtlas> atlas;
  };
  struct LoadOp {
    bool done = false;
    std::shared_ptr<SpriteAtlas> result;
    std::vector<AtlasCallback> callbacks;
  };
  std::map<std::string, Entry> m_ConfigAtlasDict;
  std::map<std::string, std::shared_ptr<LoadOp>> m_LoadAtlasOps;
  bool m_IsInited = false;
  int atlasReads = 0;  // atlas files read so far (one per atlas, however many ask)

 private:
  void _OnAtlasLoaded(const std::string& atlasKey, const std::string& atlasPath, std::shared_ptr<SpriteAtlas> atlas);
};

}  // namespace unpark

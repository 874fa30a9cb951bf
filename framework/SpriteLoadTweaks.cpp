/*
 * Finds which packed atlas holds a picture's source path and hands out its rectangle there.
 * TryInit reads the configs into m_ConfigAtlasDict, keyed by source path; TryGetPathInAtlas turns
 * a full path into a config key and a handle path, and LoadSprite takes these two and calls back
 * with the frame or nullptr. An atlas not yet held goes through LoadAtlas, which queues the read
 * and gathers further requests for the same atlas path in m_LoadAtlasOps until _OnAtlasLoaded
 * stores the result and answers them all.
 */
#include "framework/SpriteLoadTweaks.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "framework/Dispatcher.h"

namespace unpark {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  // The search resumes after the inserted text; otherwise replacing "/" with "//" would never end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

std::string Slashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw std::runtime_error(file + ": " + where + ": " + what);
}

const json& Member(const json& obj, const char* key, const std::string& file, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(file, where + key, "missing");
  return *it;
}

int Int(const json& obj, const char* key, const std::string& file, const std::string& where) {
  const json& v = Member(obj, key, file, where);
  // The upper limit of 1048576 is tested as long long before narrowing, and it keeps sums such as
  // x + w within int.
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1 << 20)
    Fail(file, where + key, "expected a whole number from 0");
  return v.get<int>();
}

}  // namespace

// --- frame table ---

const AtlasFrame* SpriteAtlas::Find(const std::string& name) const {
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : &it->second;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Read(const std::string& atlasPath, std::string* error) {
  std::string file;
  auto resolved = AssetPath::Resolve(atlasPath, {".atlas"});
  auto text = resolved ? AssetPath::ReadFile(*resolved) : std::nullopt;
  if (!text) {
    if (error) *error = atlasPath + ".atlas: not found";
    return nullptr;
  }
  file = *resolved;
  try {
    json j = json::parse(*text);
    if (!j.is_object()) Fail(file, "(top)", "expected an object");
    const json& pages = Member(j, "pages", file, "");
    if (!pages.is_array()) Fail(file, "pages", "expected an array");
    struct Page {
      std::string file;
      int w, h;
    };
    std::vector<Page> pageList;
    for (size_t i = 0; i < pages.size(); ++i) {
      std::string where = "pages[" + std::to_string(i) + "].";
      if (!pages[i].is_object()) Fail(file, where, "expected an object");
      const json& f = Member(pages[i], "file", file, where);
      if (!f.is_string()) Fail(file, where + "file", "expected a string");
      pageList.push_back({f.get<std::string>(), Int(pages[i], "w", file, where), Int(pages[i], "h", file, where)});
    }
    const json& sprites = Member(j, "sprites", file, "");
    if (!sprites.is_object()) Fail(file, "sprites", "expected an object");
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path = atlasPath;
    for (const auto& [name, v] : sprites.items()) {
      std::string where = "sprites." + name + ".";
      if (!v.is_object()) Fail(file, where, "expected an object");
      int page = Int(v, "page", file, where);
      if (page >= static_cast<int>(pageList.size())) Fail(file, where + "page", "no such page");
      const Page& p = pageList[static_cast<size_t>(page)];
      AtlasFrame f{name, p.file, p.w, p.h, Int(v, "x", file, where), Int(v, "y", file, where),
                    Int(v, "w", file, where), Int(v, "h", file, where)};
      // On a page 128 wide, x 100 with w 28 just fits and w 29 is refused.
      if (f.x + f.w > p.w || f.y + f.h > p.h) Fail(file, where, "rectangle leaves its page");
      atlas->sprites.emplace(name, f);
    }
    return atlas;
  } catch (const std::exception& e) {
    // Messages from Fail already begin with the file name; those from the JSON library do not and
    // get it put in front.
    if (error) *error = std::string(e.what()).find(file) == 0 ? e.what() : file + ": " + e.what();
    return nullptr;
  }
}

// --- config ---

ConfigJson ConfigJson::Parse(const std::string& text, const std::string& file) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    Fail(file, "(text)", e.what());
  }
  if (!j.is_object()) Fail(file, "(top)", "expected an object");
  ConfigJson c;
  for (const auto& [key, v] : j.items()) {
    if (!key.empty() && key[0] == '_') continue;  // comment
    if (key == "atlasPath" || key == "srcPath" || key == "splitChar") {
      if (!v.is_string()) Fail(file, key, "expected a string");
      (key == "atlasPath" ? c.atlasPath : key == "srcPath" ? c.srcPath : c.splitChar) = v.get<std::string>();
    } else if (key == "m_HandledSpritePaths") {
      if (!v.is_array()) Fail(file, key, "expected an array of strings");
      for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) Fail(file, key + "[" + std::to_string(i) + "]", "expected a string");
        c.m_HandledSpritePaths.push_back(v[i].get<std::string>());
      }
    } else {
      // A misspelled m_HandledSpritePaths would otherwise pass as an empty set, since that member
      // is not required.
      Fail(file, key, "unknown member");
    }
  }
  if (c.atlasPath.empty()) Fail(file, "atlasPath", "missing or empty");
  if (c.srcPath.empty()) Fail(file, "srcPath", "missing or empty");
  if (c.splitChar.empty()) Fail(file, "splitChar", "missing or empty");
  c.handledSpritePaths = std::set<std::string>(c.m_HandledSpritePaths.begin(), c.m_HandledSpritePaths.end());
  c.m_HandledSpritePaths.clear();
  return c;
}

// The paths are written in the set's sorted order, so the text does not depend on the order they
// were added in.
std::string ConfigJson::ToJson() {
  m_HandledSpritePaths.assign(handledSpritePaths.begin(), handledSpritePaths.end());
  json j = {{"atlasPath", atlasPath}, {"srcPath", srcPath}, {"splitChar", splitChar},
            {"m_HandledSpritePaths", m_HandledSpritePaths}};
  m_HandledSpritePaths.clear();
  return j.dump(1);
}

// Changes srcPath itself on first use; the key in m_ConfigAtlasDict keeps the spelling read from
// the file.
const std::string& ConfigJson::Src() {
  if (!srcPath.empty() && srcPath.back() != '/') srcPath += '/';
  return srcPath;
}

// With srcPath "gameres", "gameres\skin\1014.png" becomes "skin/1014". A path outside srcPath
// loses nothing but its extension.
std::string ConfigJson::GetHandlePath(const std::string& path) {
  std::string p = Slashes(path);
  const std::string& src = Src();
  if (p.compare(0, src.size(), src) == 0) p = p.substr(src.size());
  size_t slash = p.rfind('/');
  size_t dot = p.rfind('.');
  // Only a dot after the last slash starts an extension: "v1.2/icon" stays whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.resize(dot);
  return p;
}

std::string ConfigJson::PraseSrcHandlePathToAtlasName(const std::string& shortPath) const {
  return ReplaceAll(shortPath, "/", splitChar);
}
// Undoes the mapping only when the handle path holds no splitChar itself: with ".", "a.b/c"
// becomes "a.b.c" and comes back as "a/b/c".
std::string ConfigJson::PraseAtlasNameToSrcHandlePath(const std::string& atlasName) const {
  return ReplaceAll(atlasName, splitChar, "/");
}
std::string ConfigJson::PraseSrcFullPathToAltasName(const std::string& srcSpritePath) {
  return PraseSrcHandlePathToAtlasName(GetHandlePath(srcSpritePath));
}
std::string ConfigJson::PraseAtlasNameToSrcFullPath(const std::string& atlasName) {
  return Src() + PraseAtlasNameToSrcHandlePath(atlasName);
}

// --- loader ---

bool SpriteLoadTweaks::TryInit() {
  // Only success is remembered: after a failure the next call reads the configs again.
  if (m_IsInited) return true;
  // Everything is read into a scratch map first: a bad config leaves nothing half-filled.
  std::map<std::string, Entry> configs;
  try {
    fs::path root = fs::path(Paths::AssetsRoot()) / JSON_CONFIG_ROOT_PATH;
    std::vector<fs::path> files;
    // A root directory that does not exist is no error; it leaves the dictionary empty and counts
    // as initialised.
    std::error_code ec;
    if (fs::is_directory(root, ec))
      for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the file blamed for a duplicate srcPath the
    // same on every run.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> fileOf;
    for (const auto& f : files) {
      auto text = AssetPath::ReadFile(f.string());
      if (!text) Fail(f.string(), "(file)", "cannot be read");
      ConfigJson c = ConfigJson::Parse(*text, f.string());
      std::string key = c.srcPath;
      // srcPath is the dictionary key, so a second config with the same one would replace the
      // first.
      if (fileOf.count(key)) Fail(f.string(), "srcPath", "\"" + key + "\" is also the source of " + fileOf[key]);
      fileOf[key] = f.string();
      configs[key] = Entry{std::move(c), nullptr};
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("SpriteLoadTweaks Init Error:") + e.what());
    return false;
  }
  m_ConfigAtlasDict = std::move(configs);
  m_IsInited = true;
  return true;
}

// Both outputs are empty when this returns false. A config whose source matches but does not list
// the handle path is passed over, so with sources "gameres" and "gameres/skin" both can be tried
// for "gameres/skin/1014".
bool SpriteLoadTweaks::TryGetPathInAtlas(const std::string& fullPath, std::string& atlasKey, std::string& handlePath) {
  atlasKey.clear();
  handlePath.clear();
  if (!TryInit()) return false;
  std::string path = Slashes(fullPath);
  for (auto& [key, entry] : m_ConfigAtlasDict) {
    // The trailing slash keeps "gameres/skin" from matching "gameres/skin2/a"; Parse refuses an
    // empty srcPath, so back() has a character to read.
    std::string src = entry.config.srcPath.back() == '/' ? entry.config.srcPath : entry.config.srcPath + "/";
    if (path.compare(0, src.size(), src) != 0) continue;
    std::string handle = entry.config.GetHandlePath(path);
    if (entry.config.IsContainsSpriteWithHandlePath(handle)) {
      atlasKey = key;
      handlePath = handle;
      return true;
    }
  }
  return false;
}

// The callback runs before this returns when the key is unknown or the atlas is already held,
// otherwise once the queued read has finished. The frame pointer points into the atlas's own map
// and is good only while that atlas lives.
void SpriteLoadTweaks::LoadSprite(const std::string& atlasKey, const std::string& handlePath, SpriteCallback callback) {
  auto it = TryInit() ? m_ConfigAtlasDict.find(atlasKey) : m_ConfigAtlasDict.end();
  if (it == m_ConfigAtlasDict.end()) {
    if (callback) callback(nullptr);
    return;
  }
  std::string name = it->second.config.PraseSrcHandlePathToAtlasName(handlePath);
  if (it->second.atlas) {
    if (callback) callback(it->second.atlas->Find(name));
    return;
  }
  LoadAtlas(it->second.config, [name, callback](std::shared_ptr<SpriteAtlas> atlas) {
    if (callback) callback(atlas ? atlas->Find(name) : nullptr);
  });
}

// LoadSprite checks for a held atlas before coming here; this method looks only at the reads in
// m_LoadAtlasOps.
void SpriteLoadTweaks::LoadAtlas(ConfigJson& config, AtlasCallback callback) {
  const std::string atlasPath = config.atlasPath;
  auto running = m_LoadAtlasOps.find(atlasPath);
  if (running != m_LoadAtlasOps.end()) {
    if (running->second->done) {
      if (callback) callback(running->second->result);
    } else {
      running->second->callbacks.push_back(std::move(callback));
    }
    return;
  }
  auto op = std::make_shared<LoadOp>();
  op->callbacks.push_back(std::move(callback));
  m_LoadAtlasOps[atlasPath] = op;
  // Read on a later frame, as an asynchronous load would arrive.
  Dispatcher::QueueOnMainFor(NodeRef(node()), [this, atlasPath]() {
    // Counted before the read, so an atlas that cannot be read counts too.
    ++atlasReads;
    std::string error;
    auto atlas = SpriteAtlas::Read(atlasPath, &error);
    if (!atlas) Log::Error("SpriteLoadTweaks: " + error);
    _OnAtlasLoaded("", atlasPath, std::move(atlas));
  });
}

void SpriteLoadTweaks::_OnAtlasLoaded(const std::string& /*atlasKey*/, const std::string& atlasPath,
                                      std::shared_ptr<SpriteAtlas> atlas) {
  auto opIt = m_LoadAtlasOps.find(atlasPath);
  if (opIt == m_LoadAtlasOps.end()) return;
  auto op = opIt->second;
  // Taken out before the callbacks run, so that one asking again after a failed read starts a new
  // read; `op` keeps the callback list alive meanwhile.
  m_LoadAtlasOps.erase(opIt);
  // One atlas object per config: an earlier one wins and is handed on.
  for (auto& [key, entry] : m_ConfigAtlasDict) {
    // Several configs may name the same atlas path; one read fills them all.
    if (entry.config.atlasPath != atlasPath) continue;
    if (!entry.atlas)
      entry.atlas = atlas;
    else
      atlas = entry.atlas;
  }
  op->done = true;
  op->result = atlas;
  for (auto& cb : op->callbacks)
    if (cb) cb(atlas);
}

}  // namespace unpark

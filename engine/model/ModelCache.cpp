/*
 * Turns model JSON into shared read-only templates and builds live node trees from them. Load
 * hands Parse to the cached-asset helper; Parse reads the node tree, then the clips, then the
 * lifetime, and yields a template when they all pass. Instantiate builds the tree before starting
 * clips, because the animator is attached to the finished root. The functions here that touch the
 * cache map directly hold its mutex while they do.
 */
#include "engine/model/ModelCache.h"

#include "engine/CachedAsset.h"

#include <atomic>
#include <map>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipParser.h"
#include "engine/model/JsonPath.h"

namespace unpark {

using nlohmann::json;

namespace {

// A function-local static is built on first use, so a call during another file's static
// initialisation still finds a constructed cache.
AssetCache<ModelTemplate>& Cache() {
  static AssetCache<ModelTemplate> c;
  return c;
}

// A single number scales all three axes alike: 2 becomes {2, 2, 2}.
bool ParseScale(JsonReader& r, const json& v, const std::string& path, Vec3* out) {
  if (v.is_number()) {
    float s = v.get<float>();
    *out = {s, s, s};
    return true;
  }
  return r.Vec3Of(v, path, out);
}

// Only "shape" is required; other absent members keep the defaults already in the output. A
// failure can leave the output partly filled.
bool ParseMesh(JsonReader& r, const json& m, const std::string& path, MeshRenderer* out) {
  if (!r.Object(m, path) || !r.OnlyKnown(m, path, {"shape", "size", "color", "material", "shadow", "visible"}))
    return false;
  std::string sp = JsonReader::Member(path, "shape");
  if (!m.contains("shape")) return r.Fail(sp, "missing (box, roundbox, cylinder, sphere, capsule, cone or quad)");
  std::string shape;
  if (!r.String(m["shape"], sp, &shape)) return false;
  if (!ParsePrimitiveKind(shape, &out->kind)) return r.Fail(sp, "expected box, roundbox, cylinder, sphere, capsule, cone or quad");
  if (m.contains("size") && !r.Vec3Of(m["size"], JsonReader::Member(path, "size"), &out->size)) return false;
  if (m.contains("color") && !r.ColorOf(m["color"], JsonReader::Member(path, "color"), &out->color)) return false;
  if (m.contains("material") && !r.String(m["material"], JsonReader::Member(path, "material"), &out->material))
    return false;
  if (m.contains("shadow") && !r.Bool(m["shadow"], JsonReader::Member(path, "shadow"), &out->castShadow)) return false;
  if (m.contains("visible") && !r.Bool(m["visible"], JsonReader::Member(path, "visible"), &out->visible)) return false;
  return true;
}

bool ParseNode(JsonReader& r, const json& n, const std::string& path, bool isRoot, ModelNodeDef* out) {
  if (!r.Object(n, path.empty() ? "(top)" : path)) return false;
  // Clips and lifetime belong to the whole model, so a child that carries either fails as having
  // an unknown member.
  bool known = isRoot ? r.OnlyKnown(n, path, {"name", "pos", "rot", "scale", "active", "mesh", "children", "clips",
                                              "lifetime"})
                      : r.OnlyKnown(n, path, {"name", "pos", "rot", "scale", "active", "mesh", "children"});
  if (!known) return false;
  auto m = [&](std::string_view k) { return JsonReader::Member(path, k); };
  if (n.contains("name") && !r.String(n["name"], m("name"), &out->name)) return false;
  if (n.contains("pos") && !r.Vec3Of(n["pos"], m("pos"), &out->pos)) return false;
  if (n.contains("rot") && !r.Vec3Of(n["rot"], m("rot"), &out->rot)) return false;
  if (n.contains("scale") && !ParseScale(r, n["scale"], m("scale"), &out->scale)) return false;
  if (n.contains("active") && !r.Bool(n["active"], m("active"), &out->active)) return false;
  if (n.contains("mesh")) {
    // Parsed into a local so that the node gets a mesh only when every member was valid.
    MeshRenderer mesh;
    if (!ParseMesh(r, n["mesh"], m("mesh"), &mesh)) return false;
    out->mesh = mesh;
  }
  if (n.contains("children")) {
    const json& ch = n["children"];
    if (!r.Array(ch, m("children"))) return false;
    // Sized once before the recursion, so the pointer handed to each child stays valid while that
    // child is filled.
    out->children.resize(ch.size());
    for (size_t i = 0; i < ch.size(); ++i)
      if (!ParseNode(r, ch[i], JsonReader::Index(m("children"), i), false, &out->children[i])) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const ModelTemplate> ModelCache::Parse(const std::string& text, const std::string& file,
                                                       std::string* error) {
  JsonReader r(file);
  auto doc = r.Parse(text);
  auto model = std::make_shared<ModelTemplate>();
  model->file = file;
  auto clips = std::make_shared<ClipSet>();
  // Each later step runs only while ok holds, which also keeps doc from being dereferenced after a
  // syntax error.
  bool ok = doc && ParseNode(r, *doc, "", true, &model->root);
  if (ok && doc->contains("clips")) ok = ParseClips(r, (*doc)["clips"], "clips", clips.get());
  if (ok && doc->contains("lifetime")) {
    ok = r.Number((*doc)["lifetime"], "lifetime", &model->lifetime);
    // Zero passes; -1 is a number but is rejected here with its own message.
    if (ok && model->lifetime < 0) ok = r.Fail("lifetime", "expected seconds, 0 or more");
  }
  if (!ok) {
    if (error) *error = r.error();
    return nullptr;
  }
  // The clip set is non-null even for a model without clips, so users have to test for empty as
  // well.
  model->clips = std::move(clips);
  return model;
}

std::shared_ptr<const ModelTemplate> ModelCache::Load(std::string_view assetName) {
  return LoadCachedAsset<ModelTemplate>("model", assetName, Cache(),
                                        [](const std::string& text, const std::string& file, std::string* err) {
                                          return Parse(text, file, err);
                                        });
}

// Creates the node under its parent first and then recurses, so children are created in file
// order.
Node* ModelCache::Build(const ModelNodeDef& d, Node* parent) {
  Node* n = Node::Create(d.name, parent);
  n->localPosition = d.pos;
  n->SetLocalEulerAngles(d.rot);
  n->localScale = d.scale;
  n->SetActive(d.active);
  if (d.mesh) {
    // Each built node gets its own clone, so recolouring one instance leaves the template and the
    // other instances as they were.
    n->Attach(d.mesh->Clone());
    n->modelMesh_ = true;
  }
  for (const auto& c : d.children) Build(c, n);
  return n;
}

Node* ModelCache::BuildTree(const ModelTemplate& model, Node* parent) { return Build(model.root, parent); }

void ModelCache::StartClips(const ModelTemplate& model, Node* root) {
  if (model.clips && !model.clips->empty()) {
    // An effect's "play" clip is its motion: it starts with the effect.
    auto* anim = root->AddComponent<Animator>(model.clips);
    // A model with clips but no "play" still gets an Animator, with nothing started here.
    if (anim->HasClip("play")) anim->PlayAnim("play");
  }
}

Node* ModelCache::Instantiate(const ModelTemplate& model, Node* parent) {
  Node* root = BuildTree(model, parent);
  StartClips(model, root);
  return root;
}

Node* ModelCache::Instantiate(std::string_view assetName, Node* parent) {
  // The local shared pointer keeps the template alive during the build, even if the cache is
  // cleared meanwhile.
  auto model = Load(assetName);
  return model ? Instantiate(*model, parent) : nullptr;
}

bool ModelCache::IsCached(std::string_view assetName) {
  // Spellings that normalise alike give the same answer, and a name that cannot be normalised
  // counts as not cached.
  auto norm = AssetPath::Normalize(assetName);
  if (!norm) return false;
  std::lock_guard lock(Cache().mu);
  return Cache().map.count(*norm) > 0;
}

size_t ModelCache::CachedCount() {
  std::lock_guard lock(Cache().mu);
  return Cache().map.size();
}
namespace {
std::atomic<uint64_t> generation{0};
}  // namespace

void ModelCache::Clear() {
  std::lock_guard lock(Cache().mu);
  Cache().map.clear();
  // Goes up on every call, even if the map was already empty. Relaxed order is enough for a bare
  // counter; the map itself relies on the mutex.
  generation.fetch_add(1, std::memory_order_relaxed);
}

// The number means something only against an earlier reading: a difference shows that Clear ran in
// between.
uint64_t ModelCache::Generation() { return generation.load(std::memory_order_relaxed); }

}  // namespace unpark

/*
 * Turns UI template JSON into a tree of UINodeDef values and builds live nodes from that tree.
 * Parsing runs top down through one function per member kind, each returning false at the first
 * error so that the whole template is rejected with the reader's message. Load goes through a
 * shared cache, and Instantiate checks every behaviour name before Build creates a node. Build
 * attaches clones, so one parsed template can be instantiated many times without being changed.
 */
#include "engine/ui/UITemplates.h"

#include "engine/CachedAsset.h"

#include <map>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/model/JsonPath.h"
#include "engine/ui/UIBehaviourRegistry.h"

namespace unpark {

using nlohmann::json;

namespace {

// Built on first use. The map inside is shared, so IsCached and Clear take its `mu` before
// touching it.
AssetCache<UITemplate>& Cache() {
  static AssetCache<UITemplate> c;
  return c;
}

// Extends a member path by one key. The parsers pass the result with each value, so that an error
// can name the exact member.
std::string M(const std::string& path, std::string_view k) { return JsonReader::Member(path, k); }

// The order of the reads sets which key wins: `stretch` first, then `anchor` for both corners,
// then the single corners and `size`. So stretch with a size of (0, -100) fills the parent's width
// but is 100 units shorter. The position goes to `pos` because this RectTransform has no node yet,
// and an anchored position is stored in the node.
bool ParseRect(JsonReader& r, const json& v, const std::string& path, RectTransform* rt, Vec2* pos) {
  if (!r.Object(v, path) ||
      !r.OnlyKnown(v, path, {"anchorMin", "anchorMax", "anchor", "pivot", "pos", "size", "stretch"}))
    return false;
  if (v.contains("stretch")) {
    bool s = false;
    if (!r.Bool(v["stretch"], M(path, "stretch"), &s)) return false;
    if (s) rt->Stretch();
  }
  if (v.contains("anchor")) {
    Vec2 a;
    if (!r.Vec2Of(v["anchor"], M(path, "anchor"), &a)) return false;
    rt->anchorMin = rt->anchorMax = a;
  }
  if (v.contains("anchorMin") && !r.Vec2Of(v["anchorMin"], M(path, "anchorMin"), &rt->anchorMin)) return false;
  if (v.contains("anchorMax") && !r.Vec2Of(v["anchorMax"], M(path, "anchorMax"), &rt->anchorMax)) return false;
  if (v.contains("pivot") && !r.Vec2Of(v["pivot"], M(path, "pivot"), &rt->pivot)) return false;
  if (v.contains("pos") && !r.Vec2Of(v["pos"], M(path, "pos"), pos)) return false;
  if (v.contains("size") && !r.Vec2Of(v["size"], M(path, "size"), &rt->sizeDelta)) return false;
  return true;
}

// Reads the members that plain and fill images share. It leaves the check for unknown keys to its
// callers, whose lists of allowed keys differ.
bool ParseImageMembers(JsonReader& r, const json& v, const std::string& path, UIImage* img) {
  if (v.contains("sprite") && !r.String(v["sprite"], M(path, "sprite"), &img->sprite)) return false;
  if (v.contains("color") && !r.ColorOf(v["color"], M(path, "color"), &img->color)) return false;
  if (v.contains("alpha") && !r.Number(v["alpha"], M(path, "alpha"), &img->alpha)) return false;
  if (v.contains("nativeSize") && !r.Bool(v["nativeSize"], M(path, "nativeSize"), &img->nativeSize)) return false;
  if (v.contains("raycast") && !r.Bool(v["raycast"], M(path, "raycast"), &img->raycastTarget)) return false;
  if (v.contains("preserveAspect") && !r.Bool(v["preserveAspect"], M(path, "preserveAspect"), &img->preserveAspect))
    return false;
  return true;
}

bool ParseImage(JsonReader& r, const json& v, const std::string& path, UIImage* img) {
  return r.Object(v, path) &&
         r.OnlyKnown(v, path, {"sprite", "color", "alpha", "nativeSize", "raycast", "preserveAspect"}) &&
         ParseImageMembers(r, v, path, img);
}

bool ParseFill(JsonReader& r, const json& v, const std::string& path, UIFillImage* f) {
  if (!r.Object(v, path) || !r.OnlyKnown(v, path, {"sprite", "color", "alpha", "nativeSize", "raycast",
                                                   "preserveAspect", "method", "origin", "amount", "clockwise"}))
    return false;
  // A fill image is passed on as its UIImage base, so the shared members land in the same object
  // as the fill settings below.
  if (!ParseImageMembers(r, v, path, f)) return false;
  if (v.contains("method")) {
    std::string m;
    if (!r.String(v["method"], M(path, "method"), &m)) return false;
    if (m == "horizontal") f->method = FillMethod::Horizontal;
    else if (m == "vertical") f->method = FillMethod::Vertical;
    else if (m == "radial") f->method = FillMethod::Radial360;
    else return r.Fail(M(path, "method"), "expected horizontal, vertical or radial");
  }
  if (v.contains("origin")) {
    const json& o = v["origin"];
    // The type test must come first, because get<int>() throws on a string or null, while errors
    // here are reported through Fail.
    if (!o.is_number_integer() || o.get<int>() < 0 || o.get<int>() > 3)
      return r.Fail(M(path, "origin"), "expected an integer 0..3");
    f->origin = o.get<int>();
  }
  if (v.contains("amount")) {
    // Read into a local so that f->amount changes only after the range check. Both 0 and 1 are
    // accepted.
    float a = 1;
    if (!r.Number(v["amount"], M(path, "amount"), &a)) return false;
    if (a < 0 || a > 1) return r.Fail(M(path, "amount"), "expected a number in 0..1");
    f->amount = a;
  }
  if (v.contains("clockwise") && !r.Bool(v["clockwise"], M(path, "clockwise"), &f->clockwise)) return false;
  return true;
}

// Matches the whole name, case included. On false `*out` is left as it was, and the caller words
// the error.
bool ParseAlign(std::string_view s, TextAlign* out) {
  static constexpr std::pair<std::string_view, TextAlign> kAligns[] = {
      {"topLeft", TextAlign::TopLeft},       {"top", TextAlign::Top},       {"topRight", TextAlign::TopRight},
      {"left", TextAlign::Left},             {"center", TextAlign::Center}, {"right", TextAlign::Right},
      {"bottomLeft", TextAlign::BottomLeft}, {"bottom", TextAlign::Bottom}, {"bottomRight", TextAlign::BottomRight}};
  for (const auto& [name, a] : kAligns)
    if (s == name) {
      *out = a;
      return true;
    }
  return false;
}

bool ParseText(JsonReader& r, const json& v, const std::string& path, UIText* t) {
  if (!r.Object(v, path) ||
      !r.OnlyKnown(v, path, {"text", "fontSize", "color", "alpha", "align", "wrap", "bold", "raycast"}))
    return false;
  if (v.contains("text") && !r.String(v["text"], M(path, "text"), &t->text)) return false;
  if (v.contains("fontSize")) {
    if (!r.Number(v["fontSize"], M(path, "fontSize"), &t->fontSize)) return false;
    // Zero is refused as well as negative sizes.
    if (t->fontSize <= 0) return r.Fail(M(path, "fontSize"), "expected a size above 0");
  }
  if (v.contains("color") && !r.ColorOf(v["color"], M(path, "color"), &t->color)) return false;
  if (v.contains("alpha") && !r.Number(v["alpha"], M(path, "alpha"), &t->alpha)) return false;
  if (v.contains("align")) {
    std::string a;
    if (!r.String(v["align"], M(path, "align"), &a)) return false;
    if (!ParseAlign(a, &t->align))
      return r.Fail(M(path, "align"),
                    "expected topLeft, top, topRight, left, center, right, bottomLeft, bottom or bottomRight");
  }
  if (v.contains("wrap") && !r.Bool(v["wrap"], M(path, "wrap"), &t->wrap)) return false;
  if (v.contains("bold") && !r.Bool(v["bold"], M(path, "bold"), &t->bold)) return false;
  if (v.contains("raycast") && !r.Bool(v["raycast"], M(path, "raycast"), &t->raycastTarget)) return false;
  return true;
}

// `deceleration` and `wheelStep` have no key here, so scroll views built from templates keep the
// ScrollSettings defaults for them.
bool ParseScroll(JsonReader& r, const json& v, const std::string& path, ScrollSettings* s) {
  if (!r.Object(v, path) || !r.OnlyKnown(v, path, {"horizontal", "vertical", "inertia", "elastic", "content"}))
    return false;
  if (v.contains("horizontal") && !r.Bool(v["horizontal"], M(path, "horizontal"), &s->horizontal)) return false;
  if (v.contains("vertical") && !r.Bool(v["vertical"], M(path, "vertical"), &s->vertical)) return false;
  if (v.contains("inertia") && !r.Bool(v["inertia"], M(path, "inertia"), &s->inertia)) return false;
  if (v.contains("elastic") && !r.Bool(v["elastic"], M(path, "elastic"), &s->elastic)) return false;
  if (v.contains("content") && !r.String(v["content"], M(path, "content"), &s->content)) return false;
  return true;
}

// Fills `out` in place and calls itself for the children, lengthening the path at each level.
// Absent members keep the UINodeDef defaults. On false `out` may be half filled, which is harmless
// as Parse then drops the whole template.
bool ParseWidget(JsonReader& r, const json& v, const std::string& path, UINodeDef* out) {
  if (!r.Object(v, path.empty() ? "(top)" : path) ||
      !r.OnlyKnown(v, path, {"name", "active", "rect", "scale", "rot", "image", "fill", "text", "scroll",
                             "behaviour", "children"}))
    return false;
  if (v.contains("name") && !r.String(v["name"], M(path, "name"), &out->name)) return false;
  if (v.contains("active") && !r.Bool(v["active"], M(path, "active"), &out->active)) return false;
  if (v.contains("rect") && !ParseRect(r, v["rect"], M(path, "rect"), &out->rect, &out->pos)) return false;
  if (v.contains("scale")) {
    const json& s = v["scale"];
    if (s.is_number()) {
      float f = s.get<float>();
      // A single number scales z too: 2 becomes (2, 2, 2).
      out->scale = {f, f, f};
    } else if (!r.Vec3Of(s, M(path, "scale"), &out->scale)) {
      return false;
    }
  }
  if (v.contains("rot") && !r.Number(v["rot"], M(path, "rot"), &out->rotZ)) return false;
  if (v.contains("image") && v.contains("fill"))
    return r.Fail(M(path, "fill"), "a widget has either an image or a fill image, not both");
  if (v.contains("image")) {
    // Parsed into a local and stored only on success. The member's presence alone decides whether
    // the widget gets an image, so an empty object still gives one with default values.
    UIImage img;
    if (!ParseImage(r, v["image"], M(path, "image"), &img)) return false;
    out->image = img;
  }
  if (v.contains("fill")) {
    UIFillImage f;
    if (!ParseFill(r, v["fill"], M(path, "fill"), &f)) return false;
    out->fill = f;
  }
  if (v.contains("text")) {
    UIText t;
    if (!ParseText(r, v["text"], M(path, "text"), &t)) return false;
    out->text = t;
  }
  if (v.contains("scroll")) {
    ScrollSettings sc;
    if (!ParseScroll(r, v["scroll"], M(path, "scroll"), &sc)) return false;
    out->scroll = sc;
  }
  if (v.contains("behaviour")) {
    const json& b = v["behaviour"];
    // Kept in the definition because the names are checked only at instantiation, when the JSON is
    // no longer at hand and the error still has to say where the name stood.
    out->behavioursPath = M(path, "behaviour");
    if (b.is_string()) {
      out->behaviours.push_back(b.get<std::string>());
    } else if (b.is_array()) {
      for (size_t i = 0; i < b.size(); ++i) {
        std::string s;
        if (!r.String(b[i], JsonReader::Index(out->behavioursPath, i), &s)) return false;
        out->behaviours.push_back(s);
      }
    } else {
      return r.Fail(out->behavioursPath, "expected a class name or an array of them");
    }
  }
  if (v.contains("children")) {
    const json& ch = v["children"];
    if (!r.Array(ch, M(path, "children"))) return false;
    // Sized once up front, so the addresses handed to the recursive calls stay valid while the
    // children are filled in. An empty array gives no children.
    out->children.resize(ch.size());
    for (size_t i = 0; i < ch.size(); ++i)
      if (!ParseWidget(r, ch[i], JsonReader::Index(M(path, "children"), i), &out->children[i])) return false;
  }
  return true;
}

// The first behaviour name with no registered class, with its member path.
bool FindUnregistered(const UINodeDef& d, std::string* name, std::string* path) {
  // Looks at a widget's own names before its children's, so the outermost unknown name is
  // reported. For an array, the path is that of the whole member and not of the element.
  for (const auto& b : d.behaviours)
    if (!UIBehaviourRegistry::Has(b)) {
      *name = b;
      *path = d.behavioursPath;
      return true;
    }
  for (const auto& c : d.children)
    if (FindUnregistered(c, name, path)) return true;
  return false;
}

// Creates the subtree from the top down. It has no error path, so the behaviour names have to be
// checked before it is called.
Node* Build(const UINodeDef& d, Node* parent) {
  Node* n = Node::Create(d.name, parent);
  n->SetActive(d.active);
  n->Attach(d.rect.Clone());
  // This is where the parsed `pos` takes effect, as RectTransform reads its anchored position from
  // these fields.
  n->localPosition = {d.pos.x, d.pos.y, 0};
  n->localScale = d.scale;
  if (d.rotZ != 0) n->SetLocalEulerAngles({0, 0, d.rotZ});
  if (d.image) n->Attach(d.image->Clone());
  if (d.fill) n->Attach(d.fill->Clone());
  if (d.text) n->Attach(d.text->Clone());
  // Creation follows the template's order, which makes later entries draw over earlier ones and be
  // hit first.
  for (const auto& c : d.children) Build(c, n);
  if (d.scroll) n->AddComponent<ScrollView>(*d.scroll);
  // After the children, so that a behaviour's constructor already sees its subtree.
  for (const auto& b : d.behaviours) n->Attach(UIBehaviourRegistry::Create(b));
  return n;
}

}  // namespace

// Leaves the cache alone, so text from any source can be parsed. `error` may be null, and it is
// written only on failure.
std::shared_ptr<const UITemplate> UITemplates::Parse(const std::string& text, const std::string& file,
                                                     std::string* error) {
  JsonReader r(file);
  auto doc = r.Parse(text);
  auto t = std::make_shared<UITemplate>();
  t->file = file;
  // The document is tested first, since it can be dereferenced only if the text parsed.
  if (!doc || !ParseWidget(r, *doc, "", &t->root)) {
    if (error) *error = r.error();
    return nullptr;
  }
  return t;
}

std::shared_ptr<const UITemplate> UITemplates::Load(std::string_view assetName) {
  return LoadCachedAsset<UITemplate>("ui", assetName, Cache(),
                                     [](const std::string& text, const std::string& file, std::string* err) {
                                       return Parse(text, file, err);
                                     });
}

Node* UITemplates::Instantiate(const UITemplate& t, Node* parent) {
  std::string name, path;
  // The whole tree is checked before the first node exists, so a missing class leaves `parent`
  // untouched instead of holding half a widget tree.
  if (FindUnregistered(t.root, &name, &path)) {
    Log::Error("ui: " + t.file + ": " + path + ": no behaviour class \"" + name + "\" is registered");
    return nullptr;
  }
  return Build(t.root, parent);
}

Node* UITemplates::Instantiate(std::string_view assetName, Node* parent) {
  // The shared pointer held here keeps the template alive through the build, even if Clear empties
  // the cache meanwhile.
  auto t = Load(assetName);
  return t ? Instantiate(*t, parent) : nullptr;
}

bool UITemplates::IsCached(std::string_view assetName) {
  // Looks up the normalized name, so different spellings of one path find the same entry. A name
  // that cannot be normalized counts as not cached.
  auto norm = AssetPath::Normalize(assetName);
  if (!norm) return false;
  std::lock_guard lock(Cache().mu);
  return Cache().map.count(*norm) > 0;
}

// Drops only the cache's references: a template still held elsewhere stays valid, and nodes
// already built own their clones.
void UITemplates::Clear() {
  std::lock_guard lock(Cache().mu);
  Cache().map.clear();
}

}  // namespace unpark

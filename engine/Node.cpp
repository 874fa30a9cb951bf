#include "engine/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/EffectPool.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace unpark {
namespace {

struct Graves {
  std::vector<std::unique_ptr<Node>> nodes;
};

SlotTable<Node>& Registry() { return World::Current().Get<SlotTable<Node>>(); }
std::vector<std::unique_ptr<Node>>& Graveyard() { return World::Current().Get<Graves>().nodes; }

}  // namespace

Node::Node(std::string n) : name(std::move(n)) { handle_ = Registry().Add(this); }

// A spare tree's nodes hold no handle and may outlive the table.
Node::~Node() {
  if (handle_) Registry().Remove(handle_);
}

Node* Node::Create(std::string name, Node* parent) {
  Node* host = parent ? parent : Scenes::Active().root();
  auto n = std::unique_ptr<Node>(new Node(std::move(name)));
  Node* raw = n.get();
  raw->parent_ = host;
  // Under a destroyed parent the node goes with it: never reachable, released at the end of the frame.
  raw->destroyed_ = host->destroyed_;
  host->children_.push_back(std::move(n));
  return raw;
}

Node* Node::FromHandle(Handle h) { return FromHandle(Registry(), h); }

const SlotTable<Node>& Node::Handles() { return Registry(); }

void Node::FlushDestroyed() {
  // Destructors of components may destroy more nodes; keep going until nothing is left.
  while (!Graveyard().empty()) {
    auto batch = std::move(Graveyard());
    Graveyard().clear();
    // One by one in order, spared or freed, so handles are given back in the same order either way.
    for (auto& n : batch) {
      if (n->spares_) EffectPool::TakeBack(n);
      n.reset();
    }
  }
}

size_t Node::PendingDestroyCount() { return Graveyard().size(); }
size_t Node::LiveCount() { return Registry().LiveCount(); }

Node* Node::parent() const {
  if (!parent_ || parent_->sceneOfRoot_) return nullptr;
  return parent_;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->sceneOfRoot_;
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent_) return nullptr;
  auto& sib = parent_->children_;
  uint32_t& hint = parent_->detachHint_;
  auto it = hint < sib.size() && sib[hint].get() == this
                ? sib.begin() + hint
                : std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
  hint = static_cast<uint32_t>(it - sib.begin());
  std::unique_ptr<Node> self = std::move(*it);
  sib.erase(it);
  if (behaviours_) parent_->AddBehaviours(-behaviours_);
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node* newParent, bool worldStays) {
  if (destroyed_) return;
  Node* host = newParent;
  if (!host) {
    Scene* s = scene();
    host = s ? s->root() : Scenes::Active().root();
  }
  if (host == parent_) return;
  // A destroyed parent would take the node down without its OnDestroy; refuse.
  if (host->destroyed_) return;
  // Refuse to make a node its own ancestor.
  for (Node* p = host; p; p = p->parent_)
    if (p == this) return;
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  auto self = DetachFromParent();
  parent_ = host;
  host->children_.push_back(std::move(self));
  if (behaviours_) host->AddBehaviours(behaviours_);
  if (worldStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = host->lossyScale();
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int cur = siblingIndex();
  auto self = std::move(sib[static_cast<size_t>(cur)]);
  sib.erase(sib.begin() + cur);
  if (index < 0 || index > static_cast<int>(sib.size())) index = static_cast<int>(sib.size());
  sib.insert(sib.begin() + index, std::move(self));
}

Node* Node::FindChild(std::string_view childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    if (!step.empty()) {
      cur = cur->FindChild(step);
      if (!cur) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view descendantName) const {
  for (const auto& c : children_) {
    if (c->name == descendantName) return c.get();
    if (Node* d = c->FindDeep(descendantName)) return d;
  }
  return nullptr;
}

std::unique_ptr<Node> Node::CloneDetached() const {
  auto copy = std::unique_ptr<Node>(new Node(name));
  copy->localPosition = localPosition;
  copy->localRotation = localRotation;
  copy->localScale = localScale;
  copy->active_ = active_;
  for (const auto& c : components_)
    if (auto cc = c->Clone()) copy->Attach(std::move(cc));
  for (const auto& ch : children_) {
    auto cc = ch->CloneDetached();
    cc->parent_ = copy.get();
    copy->behaviours_ += cc->behaviours_;
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

Node* Node::CloneInto(Node* parent) const {
  // The copy is built off the tree first, so copying a node into its own subtree cannot copy the
  // copy again.
  auto copy = CloneDetached();
  Node* host = parent ? parent : Scenes::Active().root();
  Node* raw = copy.get();
  raw->parent_ = host;
  if (host->destroyed_) raw->MarkDestroyed();
  host->children_.push_back(std::move(copy));
  if (raw->behaviours_) host->AddBehaviours(raw->behaviours_);
  return raw;
}

Node* Node::Instantiate(Node* parent) const { return CloneInto(parent); }

void Node::MarkDestroyed() {
  destroyed_ = true;
  for (auto& ch : children_) ch->MarkDestroyed();
}

void Node::Destroy() {
  if (destroyed_) return;
  MarkDestroyed();
  // Components learn of it while the memory is still there; handles already resolve to nothing.
  // Breadth first, in a list kept between calls; one made inside an OnDestroy works past its end.
  thread_local std::vector<Node*> order;
  const size_t from = order.size();
  order.push_back(this);
  for (size_t i = from; i < order.size(); ++i)
    for (auto& ch : order[i]->children_) order.push_back(ch.get());
  const size_t to = order.size();
  for (size_t i = from; i < to; ++i) {
    auto& cs = order[i]->components_;
    // A model's mesh is left alone: most nodes of an effect hold nothing else, and are cold by now.
    for (size_t k = order[i]->modelMesh_ ? 1 : 0; k < cs.size(); ++k) cs[k]->OnDestroy();
  }
  order.resize(from);
  if (auto self = DetachFromParent()) Graveyard().push_back(std::move(self));
}

void Node::DestroyChildren() {
  std::vector<Node*> kids;
  for (auto& c : children_) kids.push_back(c.get());
  for (Node* k : kids) k->Destroy();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return !destroyed_;
}

namespace {
// A stamp names one matrix or rotation made, unique across nodes and threads (0: none). Each thread
// draws a block of them at a time, so a matrix made costs no shared atomic.
uint64_t NextWorldStamp() {
  constexpr uint64_t kBlock = uint64_t(1) << 20;
  static std::atomic<uint64_t> nextBlock{0};
  thread_local uint64_t next = 0, end = 0;
  if (next == end) {
    next = nextBlock.fetch_add(kBlock, std::memory_order_relaxed) + 1;
    end = next + kBlock;
  }
  return next++;
}

// A child's first three columns meet its parent's translation column only as translation · 0,
// added to a sum that starts from +0 and so is never -0: it changes nothing while the translation
// is finite (inf · 0 is NaN).
bool TranslationFinite(const Mat4& w) {
  for (int rw = 0; rw < 4; ++rw)
    if (!std::isfinite(w.at(rw, 3))) return false;
  return true;
}

// The translation column of parent × TRS(t, r, s), term by term in the order the full product
// adds them, so it matches the full product to the bit; TRS's translation column is (t, 1).
void SetTranslation(Mat4& world, const Mat4* parent, Vec3 t) {
  if (!parent) {
    world.at(0, 3) = t.x;
    world.at(1, 3) = t.y;
    world.at(2, 3) = t.z;
    world.at(3, 3) = 1;
    return;
  }
  const float one = 1;
  for (int rw = 0; rw < 4; ++rw) {
    float v = 0;
    v += parent->at(rw, 0) * t.x;
    v += parent->at(rw, 1) * t.y;
    v += parent->at(rw, 2) * t.z;
    v += parent->at(rw, 3) * one;
    world.at(rw, 3) = v;
  }
}
}  // namespace

const Mat4& Node::WorldMatrix() const {
  const bool top = !parent_ || parent_->sceneOfRoot_;
  const Mat4* parentWorld = top ? nullptr : &parent_->WorldMatrix();
  const uint64_t parentStamp = top ? 0 : parent_->memo_.stamp;
  const uint64_t parentLinear = top ? 0 : parent_->memo_.linearStamp;
  WorldMemo& m = memo_;
  // The first three columns come from the local rotation and scale and the parent's linear part
  // alone: when none of those changed, a moved node (or one whose parent moved) only needs its
  // translation column made again. A car driving across the lot moves this way, and so does every
  // part under it.
  const bool sameLinear = m.stamp && m.parentLinearStamp == parentLinear &&
                          std::memcmp(&m.rot, &localRotation, sizeof(Quat)) == 0 &&
                          std::memcmp(&m.scale, &localScale, sizeof(Vec3)) == 0;
  if (sameLinear && m.parentStamp == parentStamp && std::memcmp(&m.pos, &localPosition, sizeof(Vec3)) == 0)
    return m.world;
  m.pos = localPosition;
  m.rot = localRotation;
  m.scale = localScale;
  m.parentStamp = parentStamp;
  m.parentLinearStamp = parentLinear;
  if (sameLinear) {
    const bool wasFinite = TranslationFinite(m.world);
    SetTranslation(m.world, parentWorld, localPosition);
    if (!wasFinite || !TranslationFinite(m.world)) m.linearStamp = NextWorldStamp();
  } else {
    m.world = top ? localMatrix() : *parentWorld * localMatrix();
    m.linearStamp = NextWorldStamp();
  }
  m.stamp = NextWorldStamp();
  return m.world;
}

Mat4 Node::localToWorld() const { return WorldMatrix(); }

Vec3 Node::position() const {
  if (!parent()) return localPosition;
  return parent_->WorldMatrix().TransformPoint(localPosition);
}

void Node::SetPosition(Vec3 world) {
  if (!parent()) {
    localPosition = world;
    return;
  }
  localPosition = parent_->localToWorld().Inverse().TransformPoint(world);
}

const Quat& Node::WorldRotation() const {
  const bool top = !parent_ || parent_->sceneOfRoot_;
  const Quat* parentWorld = top ? nullptr : &parent_->WorldRotation();
  const uint64_t parentStamp = top ? 0 : parent_->rotMemo_.stamp;
  RotationMemo& m = rotMemo_;
  if (m.stamp && m.parentStamp == parentStamp && std::memcmp(&m.local, &localRotation, sizeof(Quat)) == 0)
    return m.world;
  m.local = localRotation;
  m.parentStamp = parentStamp;
  m.world = top ? localRotation : *parentWorld * localRotation;
  m.stamp = NextWorldStamp();
  return m.world;
}

Quat Node::rotation() const { return WorldRotation(); }

void Node::SetRotation(Quat world) {
  if (!parent()) {
    localRotation = world;
    return;
  }
  localRotation = (parent_->rotation().Inverse() * world).Normalized();
}

Vec3 Node::lossyScale() const {
  if (!parent()) return localScale;
  return parent_->lossyScale().Scale(localScale);
}

void Node::Attach(std::unique_ptr<Component> c) {
  c->node_ = this;
  if (c->isBehaviour() && !static_cast<Behaviour*>(c.get())->resting_) AddBehaviours(1);
  components_.push_back(std::move(c));
}

void Behaviour::SetResting(bool r) {
  if (r == resting_) return;
  resting_ = r;
  if (Node* n = node()) n->AddBehaviours(r ? -1 : 1);
}

void Node::AddBehaviours(int d) {
  for (Node* n = this; n; n = n->parent_) n->behaviours_ += d;
}

}  // namespace unpark

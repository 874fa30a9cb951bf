#include "engine/Effects.h"

#include "engine/DestroyCountdowns.h"
#include "engine/EffectPool.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/model/ModelCache.h"

namespace unpark {

DestroyAfter::DestroyAfter(float s) : list_(&World::Current().countdowns()) { list_->Add(this, s); }

DestroyAfter::DestroyAfter(const DestroyAfter& o)
    : CopyableComponent<DestroyAfter>(o), list_(&World::Current().countdowns()) {
  list_->Add(this, o.seconds());
}

float DestroyAfter::seconds() const { return list_->SecondsOf(this); }

DestroyAfter::~DestroyAfter() { list_->Remove(this); }

namespace {

Node* SpawnImpl(std::string_view assetName, Node* parent, float seconds, const Vec3* at) {
  // Effects come and go by the hundred: an expired one's tree is built on again.
  SpareTrees* found = World::Current().Get<EffectPool>().ForAsset(assetName);
  if (!found) return nullptr;
  SpareTrees& spares = *found;
  const ModelTemplate* model = spares.model.get();
  Node* n = EffectPool::Revive(spares, parent);
  if (!n) n = ModelCache::BuildTree(*model, parent);
  EffectPool::Tag(n, spares);
  ModelCache::StartClips(*model, n);
  if (at) n->SetPosition(*at);
  // Nothing replays an effect's clips: once they end, its player stops costing the frame.
  if (auto* a = n->GetComponent<Animator>()) a->RestWhenIdle();
  float life = seconds < 0 ? model->lifetime : seconds;
  if (life > 0) n->AddComponent<DestroyAfter>(life);
  return n;
}

}  // namespace

Node* Effects::Spawn(std::string_view assetName, Vec3 at, Node* parent, float seconds) {
  return SpawnImpl(assetName, parent, seconds, &at);
}

Node* Effects::SpawnLocal(std::string_view assetName, Node* parent, float seconds) {
  return SpawnImpl(assetName, parent, seconds, nullptr);
}

}  // namespace unpark

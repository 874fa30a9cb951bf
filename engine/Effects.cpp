#include "engine/Effects.h"

#include "engine/Node.h"
#include "engine/anim/Animator.h"
#include "engine/model/ModelCache.h"

namespace unpark {

void DestroyAfter::Update(float dt) {
  seconds -= dt;
  if (seconds <= 0 && node()) node()->Destroy();
}

namespace {

Node* SpawnImpl(std::string_view assetName, Node* parent, float seconds, const Vec3* at) {
  auto model = ModelCache::Load(assetName);
  if (!model) return nullptr;
  Node* n = ModelCache::Instantiate(*model, parent);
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

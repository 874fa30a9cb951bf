#include "framework/TextAssetLoader.h"

#include <memory>

#include "engine/AssetPath.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "framework/Dispatcher.h"
#include "framework/UIBase.h"

namespace unpark {
namespace {

struct Pending {
  std::string name;
  NodeRef owner;
  int64_t askedOnFrame;
  TextAssetLoader::Callback callback;
};

bool OwnerAlive(const NodeRef& owner) {
  Node* n = owner.get();
  return n && n->activeInHierarchy();
}

void Deliver(const std::shared_ptr<Pending>& p) {
  if (!OwnerAlive(p->owner)) return;
  std::optional<TextAsset> asset;
  if (!AssetPath::Normalize(p->name)) {
    Log::Error("LoadAsync refused (outside the assets root): " + p->name);
  } else {
    std::string path;
    if (auto text = AssetPath::ReadText(p->name, &path)) {
      asset = TextAsset{p->name, path, std::move(*text)};
    } else {
      Log::Error("LoadAsync found nothing at: " + p->name);
    }
  }
  p->callback(std::move(asset));
}

// The dispatcher's main-thread queue runs once per frame, but a job queued during the behaviours
// of a frame would still run in that same frame; waiting out the asking frame keeps "later".
void Queue(std::shared_ptr<Pending> p) {
  Dispatcher::QueueOnMain([p = std::move(p)]() mutable {
    if (Time::frameCount() <= p->askedOnFrame) {
      Queue(std::move(p));
      return;
    }
    Deliver(p);
  });
}

}  // namespace

void TextAssetLoader::LoadTextAsync(const std::string& name, LoadOwner owner, Callback callback) {
  if (!callback) return;
  NodeRef ref = owner.given ? owner.ref : NodeRef(UIBase::Ins()->node());
  Queue(std::make_shared<Pending>(Pending{name, ref, Time::frameCount(), std::move(callback)}));
}

}  // namespace unpark

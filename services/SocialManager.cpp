/*
 * Starts the social platform service and gates event logging on it. Init marks the manager ready
 * at once if the service is already up, otherwise when its answer comes back ok; until then
 * LogEvent drops events rather than queueing them.
 */
#include "services/SocialManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "services/Services.h"

namespace unpark {

SocialManager& SocialManager::Ins() { return World::Current().Get<SocialManager>(); }

void SocialManager::Init(std::function<void()> cb) {
  SocialService* s = Services::Cur().social.get();
  if (!s) return;
  auto ready = [cb] {
    SocialManager& m = SocialManager::Ins();
    Services::Cur().social->ActivateApp();
    // Set before cb runs, so cb can already log events.
    m.isInit = true;
    Log::Info("SocialManager---Init success");
    if (cb) cb();
  };
  if (s->IsInitialized()) return ready();
  s->Init([ready](bool ok) {
    if (ok) ready();
    else Log::Info("SocialManager---Init failed");
  });
}

void SocialManager::LogEvent(const std::string& name) {
  if (!isInit) return;
  if (SocialService* s = Services::Cur().social.get()) s->LogEvent(name);
}

}  // namespace unpark

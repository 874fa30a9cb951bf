/*
 * Passes start-up and events to the attribution service, and does nothing when there is none.
 */
#include "services/AttributionManager.h"

#include "engine/World.h"
#include "services/Services.h"

namespace unpark {

AttributionManager& AttributionManager::Ins() { return World::Current().Get<AttributionManager>(); }

void AttributionManager::Init(std::function<void()> cb) {
  Services& s = Services::Cur();
  // Returns without calling cb, so the caller's ready count does not move.
  if (!s.attribution) return;  // no service on this platform
  s.attribution->Init(s.settings.attributionDevKey);
  s.attribution->Start();
  if (cb) cb();
}

void AttributionManager::LogEvent(const std::string& eventName) {
  if (AttributionService* a = Services::Cur().attribution.get()) a->LogEvent(eventName, {{eventName, ""}});
}

}  // namespace unpark

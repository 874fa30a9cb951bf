/*
 * Sends, queues or discards each event according to the consent state, and empties the queue at
 * the first decision.
 */
#include "services/AnalyticsConsentGate.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "services/Services.h"

namespace unpark {

AnalyticsConsentGate& AnalyticsConsentGate::Cur() { return World::Current().Get<AnalyticsConsentGate>(); }

std::optional<bool> AnalyticsConsentGate::Allowed() {
  if (!Services::On()) return true;
  return Cur().allowed_;
}

void AnalyticsConsentGate::Deliver(std::function<void()> send) {
  std::optional<bool> allowed = Allowed();
  if (allowed && *allowed) return send();
  if (allowed) return;
  AnalyticsConsentGate& g = Cur();
  // Past kHeldMax the newest events are lost and only counted, so the earliest ones survive.
  if (g.held_.size() < kHeldMax) g.held_.push_back(std::move(send));
  else ++g.dropped_;
}

void AnalyticsConsentGate::Decide(bool allowed) {
  AnalyticsConsentGate& g = Cur();
  bool first = !g.allowed_.has_value();
  g.allowed_ = allowed;
  // The queue is settled once; later decisions only change what Deliver does from then on.
  if (!first) return;
  // Moved out before running, so a held event that calls Deliver cannot alter the list being
  // walked.
  std::vector<std::function<void()>> held = std::move(g.held_);
  g.held_.clear();
  Log::Info("AnalyticsConsentGate: consent " + std::string(allowed ? "allows" : "does not allow") + " analytics; " +
            std::to_string(held.size()) + " held events " + (allowed ? "sent" : "dropped") +
            (g.dropped_ ? ", " + std::to_string(g.dropped_) + " over the limit dropped" : ""));
  if (allowed)
    for (auto& f : held) f();
}

}  // namespace unpark

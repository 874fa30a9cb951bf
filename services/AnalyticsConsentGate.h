#pragma once
// Holds analytics back until the player's consent is known: with the stand-ins on, events wait
// here until the consent hand-off, then go out if it allows them and are dropped if not. Without
// the stand-ins there is no consent flow and events pass at once.
#include <functional>
#include <optional>
#include <vector>

namespace unpark {

struct AnalyticsConsentGate {
  static constexpr size_t kHeldMax = 500;  // a long first session before consent still fits

  static void Deliver(std::function<void()> send);
  static void Decide(bool allowed);
  // nullopt while undecided.
  static std::optional<bool> Allowed();

 private:
  static AnalyticsConsentGate& Cur();
  std::optional<bool> allowed_;
  std::vector<std::function<void()>> held_;
  size_t dropped_ = 0;
};

}  // namespace unpark

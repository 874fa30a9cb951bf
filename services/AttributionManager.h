/*
 * Starts attribution and forwards named events, through an instance held by the World.
 */
#pragma once
// The install-attribution service.
#include <functional>
#include <string>

namespace unpark {

class AttributionManager {
 public:
  static AttributionManager& Ins();
  void Init(std::function<void()> cb);
  void LogEvent(const std::string& eventName);
};

}  // namespace unpark

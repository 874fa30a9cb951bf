#pragma once
// The social platform service.
#include <functional>
#include <string>

namespace unpark {

class SocialManager {
 public:
  static SocialManager& Ins();
  void Init(std::function<void()> cb);
  void LogEvent(const std::string& name);

  bool isInit = false;
};

}  // namespace unpark

#pragma once
// The ad backend behind AdManager.
#include <functional>

#include "framework/EmAdType.h"

namespace unpark {

class AdBase {
 public:
  virtual ~AdBase() = default;
  virtual void Init(std::function<void()> initedCb) = 0;
  virtual void Load(EmAdType type, std::function<void()> loadedCb) = 0;
  // closeCb(rewarded) when the ad is dismissed; rewarded is true only when the service reported
  // the reward during this show. failCb when the ad could not be shown. At most one of them comes.
  virtual void Show(EmAdType type, std::function<void()> showCb, std::function<void(bool rewarded)> closeCb,
                    std::function<void()> failCb) = 0;
  virtual void Hide(EmAdType type) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsReady(EmAdType type) = 0;
  // False while the player's consent does not allow ads (or is not known yet).
  virtual bool CanServe() = 0;
};

}  // namespace unpark

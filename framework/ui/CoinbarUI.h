#pragma once
// A counter bar for coins, tickets or socks: it watches the amount every frame while it is shown
// and animates each change (a floating "+n" / "-n" icon and the number counting to the new value).
#include <string>

#include "engine/Component.h"

namespace unpark {

class CoinbarUI final : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CoinbarUI";
  CoinbarUI() = default;
  explicit CoinbarUI(std::string t) : type(std::move(t)) {}
  std::string type = "coin";  // "coin", "ticket" or "sock"
  int shown = 0;

  void Start() override;
  std::string TypeName() const override { return kTypeName; }

 private:
  void Tick();
};

}  // namespace unpark

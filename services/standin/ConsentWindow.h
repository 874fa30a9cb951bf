#pragma once
// The stand-in consent form, a window of ours, for when the tester's script leaves the answer to
// the player: agree, decline, or manage (choose purpose 1, storing and reading on the device).
#include <functional>
#include <string>

namespace unpark {

class ConsentWindow {
 public:
  static constexpr const char* kName = "standin_consent";
  // answered(purposes) once, with one "0"/"1" per purpose; the window is then gone.
  static void Show(std::function<void(const std::string& purposes)> answered);
  // The answers as purpose strings.
  static std::string Purposes(bool purposeOne, bool others);
};

}  // namespace unpark

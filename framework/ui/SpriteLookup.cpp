#include "framework/ui/SpriteLookup.h"

namespace unpark {
namespace {
std::shared_ptr<SpriteLookup>& Slot() {
  static std::shared_ptr<SpriteLookup> s;
  return s;
}
}  // namespace

void SpriteLookup::Install(std::shared_ptr<SpriteLookup> lookup) { Slot() = std::move(lookup); }
SpriteLookup* SpriteLookup::Current() { return Slot().get(); }

}  // namespace unpark

/*
 * Keeps the installed lookup in a slot of the current World; Current returns a borrowed pointer,
 * null until something is installed.
 */
#include "framework/ui/SpriteLookup.h"

#include "engine/World.h"

namespace unpark {
namespace {
struct LookupSlot {
  std::shared_ptr<SpriteLookup> lookup;
};
std::shared_ptr<SpriteLookup>& Slot() { return World::Current().Get<LookupSlot>().lookup; }
}  // namespace

void SpriteLookup::Install(std::shared_ptr<SpriteLookup> lookup) { Slot() = std::move(lookup); }
SpriteLookup* SpriteLookup::Current() { return Slot().get(); }

}  // namespace unpark

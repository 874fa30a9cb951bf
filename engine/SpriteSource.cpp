/*
 * Keeps the installed sprite source as a plain pointer in the current World, null until Set is
 * called.
 */
#include "engine/SpriteSource.h"

#include "engine/World.h"

namespace unpark {
namespace {
struct SourceSlot {
  SpriteSource* source = nullptr;
};
}  // namespace

SpriteSource* SpriteSource::Get() { return World::Current().Get<SourceSlot>().source; }
void SpriteSource::Set(SpriteSource* source) { World::Current().Get<SourceSlot>().source = source; }

}  // namespace unpark

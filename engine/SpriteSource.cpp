#include "engine/SpriteSource.h"

namespace unpark {
namespace {
SpriteSource* g_source = nullptr;
}

SpriteSource* SpriteSource::Get() { return g_source; }
void SpriteSource::Set(SpriteSource* source) { g_source = source; }

}  // namespace unpark

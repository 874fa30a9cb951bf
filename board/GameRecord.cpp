#include "board/GameRecord.h"

#include <utility>

#include "engine/World.h"

namespace unpark {
namespace {

// The hooks the record layer installed in this World.
struct Hooks {
  GameRecord::Source source;
  GameRecord::WriteBack writeBack;
};

Hooks& H() { return World::Current().Get<Hooks>(); }

}  // namespace

GameRecord GameRecord::Read() { return H().source ? H().source() : GameRecord{}; }

void GameRecord::SetSource(Source source) { H().source = std::move(source); }

void GameRecord::SetWriteBack(WriteBack writeBack) { H().writeBack = std::move(writeBack); }

void GameRecord::Commit() const {
  if (H().writeBack) H().writeBack(*this);
}

}  // namespace unpark

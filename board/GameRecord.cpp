#include "board/GameRecord.h"

#include <utility>

namespace unpark {
namespace {

GameRecord::Source& TheSource() {
  static GameRecord::Source s;
  return s;
}

GameRecord::WriteBack& TheWriteBack() {
  static GameRecord::WriteBack w;
  return w;
}

}  // namespace

GameRecord GameRecord::Read() { return TheSource() ? TheSource()() : GameRecord{}; }

void GameRecord::SetSource(Source source) { TheSource() = std::move(source); }

void GameRecord::SetWriteBack(WriteBack writeBack) { TheWriteBack() = std::move(writeBack); }

void GameRecord::Commit() const {
  if (TheWriteBack()) TheWriteBack()(*this);
}

}  // namespace unpark

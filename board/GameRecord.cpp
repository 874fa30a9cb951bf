#include "board/GameRecord.h"

namespace unpark {

GameRecord& GameRecord::Cur() {
  static GameRecord r;
  return r;
}

}  // namespace unpark

#pragma once
// A record source (and write-back) for one test; the process-wide hooks are emptied after it, so
// the next test plays a first start again.
#include <utility>

#include "board/GameRecord.h"

namespace unpark::test {

struct ScopedRecordSource {
  explicit ScopedRecordSource(GameRecord::Source source, GameRecord::WriteBack writeBack = {}) {
    GameRecord::SetSource(std::move(source));
    GameRecord::SetWriteBack(std::move(writeBack));
  }
  ~ScopedRecordSource() {
    GameRecord::SetSource({});
    GameRecord::SetWriteBack({});
  }
  ScopedRecordSource(const ScopedRecordSource&) = delete;
  ScopedRecordSource& operator=(const ScopedRecordSource&) = delete;
};

}  // namespace unpark::test

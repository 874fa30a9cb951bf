#pragma once
// One loaded table: id -> record, in the order the ids first appear in the text. Records are
// shared read-only by every reader.
#include <cstdint>
#include <memory>

#include "tables/OrderedTable.h"

namespace unpark {

template <typename T>
using CsvTable = OrderedTable<int32_t, std::shared_ptr<const T>>;

}  // namespace unpark

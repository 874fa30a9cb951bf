#pragma once
// The level mode; its digit is the first part of a level key ("0_7", "3_4").
#include <cstdint>

namespace unpark {

enum class EmLvType : int32_t { ORDINARY = 0, DIFFICULTY = 1, BIGCAR = 2, BOSS = 3 };

}  // namespace unpark

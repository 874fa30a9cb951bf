#pragma once
#include <cstdint>

namespace unpark {

// The level mode; its digit starts the level key ("0_12").
enum class EmLvType : int32_t { ORDINARY = 0, DIFFICULTY = 1, BIGCAR = 2, BOSS = 3 };

}  // namespace unpark

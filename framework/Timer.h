#pragma once
// Game code schedules frame timers only through the UIBase wrappers; the timers are the engine's.
#include "engine/Timer.h"

/*
 * Writes one log line when started and brings up no service.
 */
#include "services/GameAnalyticsService.h"

#include "engine/Log.h"

namespace unpark {

void GameAnalyticsService::Init() { Log::Info("GameAnalyticsService---Init: no service on this platform"); }

}  // namespace unpark

/*
 * Fetches the settings from the current World, which holds the instance.
 */
#include "framework/AudioSettings.h"

#include "engine/World.h"

namespace unpark {

AudioSettings& AudioSettings::Get() { return World::Current().Get<AudioSettings>(); }

}  // namespace unpark

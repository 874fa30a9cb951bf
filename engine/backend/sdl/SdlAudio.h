#pragma once
// The window build's sound output over SDL2_mixer. Effects are decoded once into memory and played
// on mixer channels (more channels are added when all are busy); the one music track streams from
// its file. The mixer library is loaded when the device is made, so a machine without it (or
// without a sound card) simply keeps the silent recording device.
#include <memory>
#include <string>

#include "engine/AudioDevice.h"

namespace unpark {

// A ready device, or nullptr with the reason in *error. `bufferFrames` small keeps effects prompt.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error = nullptr, int bufferFrames = 512);

}  // namespace unpark

#pragma once
// The window build's sound output over SDL2_mixer. Effects are decoded once into memory and played
// on mixer channels (more channels are added when all are busy); the one music track streams from
// its file. A machine without a sound device gets no device here and keeps the silent recording one.
#include <memory>
#include <string>

#include "engine/AudioDevice.h"

namespace unpark {

// A ready device, or nullptr with the reason in *error. `bufferFrames` small keeps effects prompt.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error = nullptr, int bufferFrames = 512);

}  // namespace unpark

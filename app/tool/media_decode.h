#pragma once
// Whether a picture or a sound decodes as the game's back ends decode it, for validate.
#include <optional>
#include <string>

namespace unpark {

// Why the PNG at `path` does not decode; nothing when it does.
std::optional<std::string> PngProblem(const std::string& path);
// Why the sound at `path` (.ogg or .wav) does not decode; nothing when it does.
std::optional<std::string> SoundProblem(const std::string& path);

}  // namespace unpark

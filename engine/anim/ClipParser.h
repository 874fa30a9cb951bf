#pragma once
// Reads the "clips" member of a model file (format in docs/formats.md).
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/model/JsonPath.h"

namespace unpark {

bool ParseClips(JsonReader& r, const nlohmann::json& clips, const std::string& path, ClipSet* out);

}  // namespace unpark

#pragma once
// Every picture the game names, by source path, with how to draw it.
#include <functional>
#include <string>
#include <vector>

#include "tools/atlas/Raster.h"

namespace atlas {

struct AtlasDef {
  std::string name;       // file stem of the atlas
  std::string srcPath;    // source folder of its sprites, with a trailing "/"
  std::string splitChar;  // stands for "/" inside sprite names
};

struct SpriteDef {
  std::string atlas;  // AtlasDef::name
  std::string path;   // full source path without extension ("gameres/common/coins")
  int w, h;
  std::function<void(Canvas&)> draw;
};

const std::vector<AtlasDef>& Atlases();
std::vector<SpriteDef> Catalogue(const std::vector<int>& skinIds);

}  // namespace atlas

#pragma once
// How equipped skins look on the board. A skin without models of its own wears the first-start
// models (car 1014, pedestrian 4001, exhaust 3001) in its own colours, read from the palette
// "assets/config/skinPalette.json": per skin id, the colour of each named part (one set per car
// colour variant). The base models stay as they are; only the colours of their parts change.
#include <map>
#include <string>
#include <vector>

#include "engine/model/Color.h"

namespace unpark {

class Node;

class SkinLooks {
 public:
  static constexpr int kBaseCar = 1014, kBaseRole = 4001, kBaseExhaust = 3001;
  static constexpr const char* kPalette = "config/skinPalette.json";

  // True when skin `id` is dressed from the palette rather than from models of its own.
  static bool Recoloured(int id);
  // The skin whose models `id` wears: itself, or its kind's base.
  static int ModelSkin(int id);
  // Recolours the parts under `model` named in the palette for `id` (variant: the car colour).
  static void Apply(Node* model, int id, int variant = 0);
  // Every skin id the palette dresses (validate compares it with the skin table).
  static std::vector<int> Ids();
  // Empty when the palette reads (or is not there); otherwise where it went wrong.
  static std::string LoadError();
};

}  // namespace unpark

#pragma once
// The tutorial's one-time steps. A step is pending until its number is in the record's `novices`;
// the screens that own a step send "novice" to start and end it.
#include <cstdint>
#include <string>

#include "framework/MonoSingleton.h"

namespace unpark {

class NoviceManager : public MonoSingleton<NoviceManager> {
 public:
  static constexpr const char* kTypeName = "NoviceManager";
  // Step numbers.
  static constexpr int32_t onvice_gamelv1 = 0;
  static constexpr int32_t onvice_gamelv2 = 1;
  static constexpr int32_t onvice_gamelv3 = 2;
  static constexpr int32_t onvice_difficulty = 3;
  static constexpr int32_t onvice_slot = 4;
  static constexpr int32_t onvice_skin = 5;
  static constexpr int32_t onvice_home = 6;
  static constexpr int32_t onvice_home1 = 7;

  // Registers the "novice" handler (type, subtype, where, size), owned by the manager.
  void Init();
  // Is step `type` pending for the current level; any other number is not.
  bool IsNovice(int32_t type) const;
  // Marks a step done and asks for a save; the overlays come with the tutorial screens.
  void OnNovice(int32_t type, const std::string& subtype);
};

}  // namespace unpark

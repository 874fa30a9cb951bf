#pragma once
// The tutorial's one-time steps. A step is pending until its number is in the record's `novices`;
// the screens that own a step send "novice" to start and end it, and some steps light the place
// to press with the overlay.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "framework/MonoSingleton.h"

namespace unpark {


class NoviceManager : public MonoSingleton<NoviceManager> {
 public:
  static constexpr const char* kTypeName = "NoviceManager";
  static constexpr const char* kOverlayName = "noviceui";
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
  // "start", "one" or "end" of a step: overlays for the slot and home steps, and the end marks
  // the step done and asks for a save.
  void OnNovice(int32_t type, const std::string& subtype, Vec3 where = {}, Vec2 size = {});

  // The overlay over the windows layer, pointing into the window in front when it is shown.
  void ShowNoviceUI(const std::string& path, Vec3 wpos, Vec2 size, float scale, int handType);
  void CloseNoviceUI();
  void ActiveNoviceUI(bool on);
  // Screen height over width, which picks the highlight's scale.
  static float Aspect();
};

}  // namespace unpark

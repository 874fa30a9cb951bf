#include "framework/AudioSettings.h"

namespace unpark {

AudioSettings& AudioSettings::Get() {
  static AudioSettings s;
  return s;
}

}  // namespace unpark

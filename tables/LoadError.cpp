#include "tables/LoadError.h"

namespace unpark {

std::string LoadError::ToString() const {
  std::string s = file;
  if (!place.empty()) s += (place[0] >= '0' && place[0] <= '9' ? ":" : ": ") + place;
  return s + ": " + message;
}

}  // namespace unpark

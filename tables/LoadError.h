#pragma once
// A packaged file that does not read: which file, where in it ("line 4, column 2", or a member
// path such as "0_3.tiles.7.t"), and what was expected there. Loaders return it as a value.
#include <string>

namespace unpark {

struct LoadError {
  std::string file;
  std::string place;
  std::string message;
  // "FILE:LINE: message" for a text position, "FILE: member PATH: message" for a JSON member.
  std::string ToString() const;
};

}  // namespace unpark

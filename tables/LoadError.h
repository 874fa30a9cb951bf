#pragma once
// A packaged file that does not read: which file, where in it (a line and column of a table, or a
// member path such as "0_3.tiles.7.t" of the map file), and what was expected there. Loaders
// return it as a value; start-up stops on it.
#include <string>

namespace unpark {

struct LoadError {
  std::string file;
  int line = 0;    // 1-based; 0 when the place is a member path or the whole file
  int column = 0;  // 1-based cell of the row; 0 when not known
  std::string member;
  std::string message;
  // "FILE:LINE:COL: message", "FILE: member PATH: message" or "FILE: message".
  std::string ToString() const;
};

}  // namespace unpark

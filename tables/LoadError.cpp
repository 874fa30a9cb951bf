/*
 * Joins file, place and message; a line takes precedence over a member, and a column needs a line.
 */
#include "tables/LoadError.h"

namespace unpark {

std::string LoadError::ToString() const {
  std::string s = file;
  if (line > 0) {
    s += ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
  } else if (!member.empty()) {
    s += ": member " + member;
  }
  return s + ": " + message;
}

}  // namespace unpark

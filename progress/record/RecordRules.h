#pragma once
// What the config tables and level maps know about valid record values. The record checks stored
// values against these after the tables are loaded; the default accepts everything, so the record
// can be loaded and tested without tables.
#include "tables/EmLvType.h"

namespace unpark {

class RecordRules {
 public:
  virtual ~RecordRules() = default;
  // Number of level maps of a mode; negative when unknown (then nothing is checked).
  virtual int MapCount(EmLvType) const { return -1; }
  virtual bool HomeExists(int) const { return true; }
  virtual bool SkinExists(int) const { return true; }
};

}  // namespace unpark

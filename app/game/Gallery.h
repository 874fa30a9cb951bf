#pragma once
// `unpark --gallery DIR`: pictures of the game's screens at three window sizes, each taken by a
// fresh run of this program in a fresh data folder, with every text on screen checked (fits its
// box, overlaps no other text of its window), and an index page over them all.
#include <string>
#include <vector>

namespace unpark {

struct GalleryShot {
  std::string name;
  std::string what;                 // the caption on the index page
  std::vector<std::string> args;    // options of the run that takes it
  std::string locale;               // the system language of that run ("" = this one's)
  std::string date = "2026-06-15";  // the run's calendar day (YYYY-MM-DD)
};

class Gallery {
 public:
  static const std::vector<GalleryShot>& Shots();
  static const std::vector<std::string>& Sizes();
  // Exit code: 0 every picture taken and every text in order, 1 otherwise (said on stderr).
  static int Run(const std::string& dir, const std::string& self);
};

}  // namespace unpark

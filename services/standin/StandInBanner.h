#pragma once
// What the stand-in banner looks like: a dark strip across the bottom of the screen, in the room
// the window manager keeps free for it, saying it is a test ad.
namespace unpark {

class StandInBanner {
 public:
  static void Show();
  static void Hide();
};

}  // namespace unpark

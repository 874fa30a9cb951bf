#pragma once
// A player who does nothing but follow the hint's finger: once the finger shows and no car is
// running, it presses where the fingertip points and swipes the way the finger slides, through the
// real pointer path.
#include <string>

#include "board/Game.h"
#include "board/LevelHarness.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "framework/LocalEvent.h"

namespace unpark::test {

// A point of the finger layer (canvas units from the centre) on the screen.
inline Vec2 ScreenOfLayerPoint(Vec3 p) {
  const Vec2 cs = Canvas::CanvasSize();
  const float sw = float(Screen::width()), sh = float(Screen::height());
  return {(p.x + cs.x / 2) * sw / cs.x, (p.y + cs.y / 2) * sh / cs.y};
}

// The swipe the finger shows, if it shows one: false when it is hidden.
inline bool FollowFinger(LevelHarness& level) {
  Game* g = level.game();
  if (!g || !g->fingerPath.shown) return false;
  const float k = 1.32f / Game::s_gcdr() * 0.95f;
  const Vec3 tip{92.5f * k, -104.0f * k, 0};
  const Vec2 a = ScreenOfLayerPoint(g->fingerPath.from - tip), b = ScreenOfLayerPoint(g->fingerPath.to - tip);
  const Vec2 d = b - a;
  const float len = d.Length();
  if (len <= 0) return false;
  level.Flick(a, d * (40.0f / len));
  return true;
}

struct FingerPlay {
  bool won = false;
  int loseType = -1;  // as the level ended; -1 while it runs
  int moves = 0;      // swipes made
  int accidents = 0;  // a pedestrian or a jet hit
  std::string why;    // for a level not won
};

// Presses the hint and follows the finger until the level ends or `maxFrames` pass.
inline FingerPlay PlayByFinger(LevelHarness& level, int maxFrames = 60 * 120) {
  FingerPlay out;
  level.Settle();
  LocalEvent::Send("show_bestoutcar");
  int idle = 0;
  for (int f = 0; f < maxFrames; ++f) {
    Game* g = level.game();
    if (!g || g->hasResult) break;
    const bool calm = level.TouchFree() && !g->_CarsRunningOnLot();
    CompRef<Tile> target = g->cursssop ? g->cursssop->car : CompRef<Tile>();
    if (calm && g->fingerPath.shown && FollowFinger(level)) {
      auto* car = dynamic_cast<Car*>(target.get());
      if (car && car->emms == EmMStatus::NULL_) {
        out.why = "swipe launched nothing";
        break;
      }
      ++out.moves;
      idle = 0;
      continue;
    }
    // No finger for a long while on a calm board: the hint has nothing to show.
    idle = calm && !g->fingerPath.shown ? idle + 1 : 0;
    if (idle > 60 * 10) {
      out.why = "no hint";
      break;
    }
    level.Frame();
  }
  Game* g = level.game();
  if (g && g->hasResult) {
    out.won = g->result.win;
    out.loseType = g->result.loseType;
    out.accidents = g->result.loseType == 0;
    if (!out.won) out.why = g->result.loseType == 1 ? "out of moves" : g->result.loseType == 2 ? "out of time" : "accident";
  } else if (out.why.empty()) {
    out.why = "not over";
  }
  return out;
}

}  // namespace unpark::test

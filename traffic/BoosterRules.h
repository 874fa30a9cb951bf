#pragma once
// The decisions a gift box makes, apart from anything shown: which booster it opens, which pieces a
// cloud or a superman takes, how long a flight lasts and how many socks may drop. Plain functions
// over plain values, so each can be checked as a table.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace unpark {

enum class BoosterKind : int { UFO = 0, FLY = 1, LIGHTNING = 2, SNOW = 3, RAIN = 4, SUPERMAN = 5, COIN = 6, SOCK = 7 };

struct BoosterRules {
  // Draw weights of kinds 0 to 6 (socks are never drawn).
  static constexpr std::array<int, 7> kWeights = {20, 20, 5, 5, 20, 10, 20};
  // The asset a kind shows ("" for coins and socks).
  static std::string AssetOf(BoosterKind k);
  // Every model and effect the boosters and the gift box load or spawn.
  static std::vector<std::string> AssetNames();

  // `random100()` draws in [0, 100). A kind that cannot act on the board is drawn again; UFO,
  // creature and coins always can, so the draw ends.
  static BoosterKind Draw(bool cloudTargets, bool supermanTargets, bool pedestrians,
                          const std::function<int()>& random100);

  // Seconds to fly a horizontal distance d.
  static float TravelTime(float d);

  // The socks that may drop: s cut so that neither the daily nor the overall total passes its cap.
  static int CapSocks(int s, int dailySock, int sockSum, int dailyCap, int sumCap);

  // A piece as the target choice sees it.
  struct Piece {
    Vec3 pos;
    int idx = 0;  // anchor cell
  };
  // A car that may aim a cloud: where it stands and which way its root faces.
  struct Aimer {
    Vec3 pos;
    float heading = 0;
  };
  struct CloudChoice {
    std::vector<int> targets;  // indices into the cloud targets
    Vec3 aim;
  };
  // The first car (in order) with cloud targets in its lane at the edge it faces, or else at the
  // opposite edge, decides: all those targets, aimed at their middle. Without one, a single
  // target drawn with `random(n)`. `topZ`, `bottomZ`, `leftX`, `rightX`: the outer cells' centres.
  static std::optional<CloudChoice> ChooseCloud(const std::vector<Aimer>& cars, const std::vector<Piece>& targets,
                                                float topZ, float bottomZ, float leftX, float rightX,
                                                const std::function<int(int)>& random);

  enum class Edge : int { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };
  struct SupermanChoice {
    Edge edge = Edge::TOP;
    std::vector<int> targets;  // indices into the superman targets
  };
  // Groups by the outer row or column each piece stands on (a corner piece joins two); prefers the
  // groups with more than one piece; one candidate drawn with `random(n)`.
  static std::optional<SupermanChoice> ChooseSuperman(const std::vector<Piece>& targets, int W, int H,
                                                      const std::function<int(int)>& random);
};

}  // namespace unpark

/*
 * Decides which booster is drawn, what it aims at, how long it travels and how many socks may
 * still be granted. The functions work on their arguments alone, and randomness comes in through
 * callbacks, so the same inputs and rolls give the same outcome. The two Choose functions answer
 * with indexes into the caller's targets list, which must therefore stay unchanged while the
 * choice is in use.
 */
#include "traffic/BoosterRules.h"

#include <algorithm>
#include <cmath>

namespace unpark {

std::string BoosterRules::AssetOf(BoosterKind k) {
  switch (k) {
    case BoosterKind::UFO: return "model/other/ufo/ufo";
    case BoosterKind::FLY: return "model/other/fly/fly";
    case BoosterKind::LIGHTNING: return "eff/weather/lightning";
    case BoosterKind::SNOW: return "eff/weather/snow";
    case BoosterKind::RAIN: return "eff/weather/rain";
    case BoosterKind::SUPERMAN: return "model/other/superman/superman";
    default: return "";
  }
}

std::vector<std::string> BoosterRules::AssetNames() {
  std::vector<std::string> names;
  // Walks the kinds by number, so a kind added after 5 is left out until this bound is raised.
  for (int k = 0; k <= 5; ++k) names.push_back(AssetOf(static_cast<BoosterKind>(k)));
  for (const char* e : {"model/giftbox/giftbox", "eff/jiguang/jiguang", "eff/jiguang/yanwu", "eff/weather/suipian"})
    names.push_back(e);
  return names;
}

BoosterKind BoosterRules::Draw(bool cloudTargets, bool supermanTargets, bool pedestrians,
                               const std::function<int()>& random100) {
  // Picks by running sum: with weights of 30 and 20, say, a roll of 35 passes the first sum and
  // lands on kind 1. If no sum exceeds the roll, kind stays 6. A kind without targets costs a
  // whole new roll, which keeps the proportions among the others; random100 must be able to reach
  // an allowed kind for the loop to end.
  for (;;) {
    int a = random100();
    int run = 0, kind = 6;
    for (int k = 0; k < static_cast<int>(kWeights.size()); ++k) {
      run += kWeights[static_cast<size_t>(k)];
      if (run > a) {
        kind = k;
        break;
      }
    }
    auto b = static_cast<BoosterKind>(kind);
    if ((b == BoosterKind::LIGHTNING || b == BoosterKind::SNOW) && !cloudTargets) continue;
    if (b == BoosterKind::SUPERMAN && !supermanTargets) continue;
    if (b == BoosterKind::RAIN && !pedestrians) continue;
    return b;
  }
}

float BoosterRules::TravelTime(float d) {
  float t = d / 10.0f;
  // The larger limit has to be tested first, as such a t passes both tests. A distance of 12 gives
  // 1.2, 18 gives 1.0 and 25 gives 1.5.
  if (t > 2) return 1.5f;
  if (t > 1.5f) return 1.0f;
  return t;
}

int BoosterRules::CapSocks(int s, int dailySock, int sockSum, int dailyCap, int sumCap) {
  // Asking for 10 with 45 of 50 used today leaves 5, and with 198 of 200 in total leaves 2. A
  // count already past its cap makes the difference negative, which ends as 0.
  s = std::min(s, dailyCap - dailySock);
  s = std::min(s, sumCap - sockSum);
  return std::max(s, 0);
}

std::optional<BoosterRules::CloudChoice> BoosterRules::ChooseCloud(const std::vector<Aimer>& cars,
                                                                   const std::vector<Piece>& targets, float topZ,
                                                                   float bottomZ, float leftX, float rightX,
                                                                   const std::function<int(int)>& random) {
  if (targets.empty()) return std::nullopt;
  // Targets in the lane of a car facing `h`, at the edge it faces (or, flipped, the one behind it).
  auto lane = [&](const Aimer& c, int h) {
    std::vector<int> out;
    for (size_t i = 0; i < targets.size(); ++i) {
      Vec3 t = targets[i].pos;
      bool in = false;
      switch (h) {
        case 0: in = std::fabs(t.x - c.pos.x) < 1.1f && std::fabs(t.z - topZ) < 1.5f; break;
        case 180: in = std::fabs(t.x - c.pos.x) < 1.1f && std::fabs(t.z - bottomZ) < 1.5f; break;
        case 90: in = std::fabs(t.z - c.pos.z) < 1.1f && std::fabs(t.x - rightX) < 1.5f; break;
        case 270: in = std::fabs(t.z - c.pos.z) < 1.1f && std::fabs(t.x - leftX) < 1.5f; break;
        default: break;
      }
      if (in) out.push_back(static_cast<int>(i));
    }
    return out;
  };
  for (const Aimer& c : cars) {
    // Rounds and wraps the heading to match the switch in lane: -90 becomes 270. A heading off the
    // four axes finds no targets. The first car with a hit wins, so the order of cars is a
    // priority.
    int h = ((static_cast<int>(std::lround(c.heading)) % 360) + 360) % 360;
    std::vector<int> hit = lane(c, h);
    if (hit.empty()) hit = lane(c, (h + 180) % 360);
    if (hit.empty()) continue;
    // The cloud goes to the middle of the hits' extent, not their average: x of 4.0, 4.2 and 5.0
    // gives 4.5. The starting values assume coordinates between -100 and 100.
    float maxX = -100, minX = 100, maxZ = -100, minZ = 100;
    for (int i : hit) {
      Vec3 p = targets[static_cast<size_t>(i)].pos;
      maxX = std::max(maxX, p.x);
      minX = std::min(minX, p.x);
      maxZ = std::max(maxZ, p.z);
      minZ = std::min(minZ, p.z);
    }
    return CloudChoice{hit, {(maxX + minX) / 2, targets[static_cast<size_t>(hit.front())].pos.y, (maxZ + minZ) / 2}};
  }
  int one = random(static_cast<int>(targets.size()));
  return CloudChoice{{one}, targets[static_cast<size_t>(one)].pos};
}

std::optional<BoosterRules::SupermanChoice> BoosterRules::ChooseSuperman(const std::vector<Piece>& targets, int W,
                                                                         int H, const std::function<int(int)>& random) {
  std::array<std::vector<int>, 4> groups;
  for (size_t i = 0; i < targets.size(); ++i) {
    int r = targets[i].idx / W, c = targets[i].idx % W;
    // Separate ifs let a corner piece count for both its edges: with W 10, idx 9 joins groups 0
    // and 1. Group numbers are cast to Edge below, so their order must match it.
    if (r == 0) groups[0].push_back(static_cast<int>(i));
    if (c == W - 1) groups[1].push_back(static_cast<int>(i));
    if (r == H - 1) groups[2].push_back(static_cast<int>(i));
    if (c == 0) groups[3].push_back(static_cast<int>(i));
  }
  std::vector<int> candidates;
  for (int g = 0; g < 4; ++g)
    if (groups[static_cast<size_t>(g)].size() > 1) candidates.push_back(g);
  // Edges holding a single piece are considered when no edge has two or more.
  if (candidates.empty())
    for (int g = 0; g < 4; ++g)
      if (!groups[static_cast<size_t>(g)].empty()) candidates.push_back(g);
  if (candidates.empty()) return std::nullopt;
  int g = candidates[static_cast<size_t>(random(static_cast<int>(candidates.size())))];
  return SupermanChoice{static_cast<Edge>(g), groups[static_cast<size_t>(g)]};
}

}  // namespace unpark

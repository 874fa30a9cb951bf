/*
 * Turns a level's run into ordered JSON through a list of piece views. SimPieceViews builds the
 * list, SimSnapshot copies the state of the live pieces into it, and SimReportJson writes it out.
 * A snapshot passes over a dead piece, so the report still carries that piece's last seen place
 * and heading.
 */
#include "board/LevelReport.h"

#include <cmath>

namespace unpark {

double SimRound3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  // round(-0.0004 * 1000) is -0.0, which compares equal to 0, so the plain 0.0 is returned in its
  // place.
  return r == 0 ? 0.0 : r;
}

std::vector<SimPieceView> SimPieceViews(const Game& g) {
  std::vector<SimPieceView> views;
  // Until the first snapshot a view holds only its record and ref, with idx -1 and zeros
  // elsewhere.
  for (const auto& [record, ref] : g.mRecordPieces) views.push_back(SimPieceView{record, 0, 0, 0, -1, false, 0, 0, 0, ref});
  return views;
}

void SimSnapshot(std::vector<SimPieceView>& views) {
  for (SimPieceView& v : views) {
    Tile* t = v.ref.get();
    if (!t) continue;
    v.type = static_cast<int>(t->emtt);
    v.oid = t->oid;
    v.car = t->IsCar();
    v.emms = static_cast<int>(t->emms);
    v.idx = t->idx;
    Vec3 p = t->position();
    v.x = p.x;
    v.z = p.z;
    v.heading = t->angle;
  }
}

nlohmann::ordered_json SimReportJson(const Game* g, int64_t frames, int64_t base,
                                     const std::vector<SimPieceView>& views) {
  using json = nlohmann::ordered_json;
  json out;
  out["frames"] = frames;
  if (g && g->hasResult) {
    const GameResult& r = g->result;
    json jr;
    jr["win"] = r.win;
    jr["loseType"] = r.loseType;
    // A negative shownAt means the result has not been shown, so the stars are null rather than a
    // number.
    jr["stars"] = r.shownAt >= 0 ? json(r.stars) : json(nullptr);
    jr["delay"] = SimRound3(r.delay);
    // The first frame after base counts as 0: with base 100, a call at 101 gives 0.
    jr["calledAt"] = r.calledAt - base - 1;
    jr["shownAt"] = r.shownAt >= 0 ? json(r.shownAt - base - 1) : json(nullptr);
    out["result"] = jr;
  } else {
    out["result"] = nullptr;
  }
  out["remainStep"] = g ? g->remainStep : -1;
  out["remainTime"] = g ? SimRound3(g->remainTime) : 0.0;
  json pieces = json::array();
  for (const SimPieceView& v : views) {
    json p;
    p["tile"] = v.tile;
    p["type"] = v.type;
    p["oid"] = v.oid;
    p["alive"] = static_cast<bool>(v.ref);
    if (v.car) p["emms"] = v.emms;
    p["idx"] = v.idx;
    p["pos"] = json::array({SimRound3(v.x), SimRound3(v.z)});
    p["heading"] = SimRound3(v.heading);
    pieces.push_back(p);
  }
  out["pieces"] = pieces;
  return out;
}

}  // namespace unpark

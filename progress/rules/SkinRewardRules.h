#pragma once
// What the skin reward window decides, on the record alone: how far a won skin's piece bar moves,
// what is kept (a piece of a rare skin, or the whole skin) and when, and wearing it.
namespace unpark {

class UserData;

namespace rules {

// A skin won from the slot machine (`from` 0: one piece, kept when the window is answered) or given
// whole (`from` 1: kept as the window opens, so it stays even if the window is never answered).
struct SkinReward {
  int skinId = 0;
  int rarity = 0;
  int from = 0;
  int before = 0;  // pieces held before, shown first
  int after = 0;   // pieces held once it is kept
  int need = 1;    // pieces that complete the skin
  bool kept = false;

  // Pieces that complete a skin of this rarity.
  static int PiecesFor(int rarity) { return rarity == 0 ? 1 : rarity == 1 ? 3 : 6; }
  // The reward as the window opens; keeps a whole skin given away. Opened without a record, nothing
  // is held and nothing is kept.
  static SkinReward Open(UserData* u, int skinId, int rarity, int from);
  bool Complete() const { return after >= need; }
  // The window answered: a slot-machine reward is kept now, and the skin worn when `wear`. True
  // when the reward was kept by this answer.
  bool Answer(UserData& u, bool wear);
  // Stores it, once: an ordinary or completed skin is owned (a rare one's pieces go), an incomplete
  // rare one keeps its pieces. False when it was kept already.
  bool Keep(UserData& u);
};

}  // namespace rules
}  // namespace unpark

#pragma once
// The extra-reward tracks on the record: the task track (one point per claimed daily task, starts
// over once all its chests are taken) and the challenge track (stars won in challenge levels).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace unpark {

class UserData;
struct ExtraRewardData;

namespace rules {

enum class Track { Task = 0, Challenge = 1 };

using TrackRows = std::vector<std::shared_ptr<const ExtraRewardData>>;

// Which reward table the track reads now: 2 for the challenge track; for the task track 0 on the
// first pass and 1 on every later one.
int TrackTable(const UserData& u, Track t);
// The track's score: claimed tasks, or the stars of unlocked challenge levels.
int32_t TrackProgress(const UserData& u, Track t);
// Where chest `index` of `count` sits along the bar, 0 to 1: evenly spaced, whatever their targets,
// so their numbers never crowd together.
float ChestPlace(size_t index, size_t count);
// How full the bar is, 0 to 1: each chest's stretch fills in proportion to the score between the
// chest before it and this one; a score past the last chest fills it and no more.
float TrackFill(int32_t progress, const TrackRows& rows);

enum class ChestState { Claimed, Reachable, Locked };
ChestState ChestStateOf(const UserData& u, Track t, const ExtraRewardData& row);

// What opening a chest paid.
struct ChestPay {
  int32_t coin = 0, ticket = 0;
  int32_t skin = 0, rarity = 0;  // the skin is owned already when this returns
  bool trackReset = false;       // the task track started its next pass
};
// Opens a reachable chest of `rows`: pays coins and tickets, grants its skin (`rarity` is its
// quality, 0 when unknown) and, on the task track once every chest is taken, starts the next pass
// in the record at once. False when the chest is claimed or not reachable yet.
bool OpenChest(UserData& u, Track t, const TrackRows& rows, int32_t id, int32_t rarity, ChestPay* out);

}  // namespace rules
}  // namespace unpark

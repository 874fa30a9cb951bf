#pragma once
// Chores shared by the daily screens (challenge list, sign-in, tasks, reward tracks, sock shop):
// rows copied from a template, rect positions and sizes, sprites, turning glows and the stamp that
// lands on a claimed reward.
#include <functional>
#include <initializer_list>
#include <utility>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace unpark {

class UIImage;

namespace pagekit {

// A shown copy of `preItem` under `parent`.
Node* CloneRow(const Node* preItem, Node* parent);
// Removes every press handler of n's button (none: nothing).
void Unbind(Node* n);
// Positions are local, relative to the parent's centre (the pages anchor their parts there).
Vec2 Pos(const Node* n);
void SetPos(Node* n, Vec2 p);
Vec2 Size(const Node* n);
void SetSize(Node* n, Vec2 s);
// Sets the sprite of n's image; `size` zero keeps the sprite's native size.
void SetSprite(Node* n, const std::string& path, Vec2 size = {});
// Turns every shown node named "glow" under `root` by `degrees` about z.
void TurnGlows(Node* root, float degrees);
// Puts the children of `content` (rows anchored at its top edge) in a column, `step` apart, and
// sizes it to fit.
void StackRows(Node* content, float step, float firstY = 0);
// Fits the page's header to the safe top and moves it down by the banner; returns its local y.
float FitHeader(Node* top);
// The stamp: shown at `at`'s place under `parent`, white at half opacity and `fromScale`, shrinks
// to 1 while it fades in over `in` seconds, bumps to `bump` and back in `bumpTime` each, then done.
void Stamp(Node* stamp, Node* at, float fromScale, float in, float bump, float bumpTime, std::function<void()> done);
// The localised format text filled with one argument ("Day {0}"); the key and the argument while no
// language table is loaded.
std::string LF(const std::string& key, const std::string& arg);
// Sets the localised text of each named node under `root` (every one of that name).
void LocalizeTexts(Node* root, std::initializer_list<std::pair<const char*, const char*>> nameKeys);
// The coin picture for an amount: "gameres/common/coins" + 1..4.
std::string CoinIcon(int coins);

}  // namespace pagekit
}  // namespace unpark

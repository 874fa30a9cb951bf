#pragma once
// The gift box on a gift car's roof and the booster it opens as the car leaves the lot.
namespace unpark {

class Car;
class Game;
class Node;

struct GiftBox {
  // Puts the box on a gift car's roof (other cars are left alone).
  static void Attach(Car* car);
  // Opens the car's box: draws the booster, claims its targets, credits coins or socks at once,
  // sends "booster" (kind, target records, amount) and plays it; each piece it takes off the
  // board sends "booster_removed" (kind, record) in the frame it goes.
  static void Open(Game& g, Car* car);
  // The board's child that holds every running booster; the level's clearing destroys it.
  static Node* BoosterRoot(Game& g);
  // A developer's choice of the next boxes' kind (0 to 6; -1: the weighted draw). A kind that
  // cannot act on the board falls back to the draw. Per World.
  static int& s_forceKind();
};

}  // namespace unpark

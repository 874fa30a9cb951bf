/*
 * Draws the game's 2D pictures in code and lists them as sprites: each entry holds an atlas name,
 * a path, a pixel size and a draw function. Catalogue only builds that list; nothing is painted
 * until a draw function is called with a Canvas, which should have the entry's size. The helpers
 * above it build shapes from signed distances and paint them in layers, so a later fill covers an
 * earlier one and the order of the calls is part of the picture. Many helpers scale by the canvas
 * width or height, while others use fixed pixel positions or rims and fit just the sizes they are
 * registered with. Small helpers such as Coin, CarTop, House and Arrow are reused inside larger
 * pictures, so a change to one shows in several sprites.
 */
#include "tools/atlas/Sprites.h"

#include <algorithm>
#include <cmath>

namespace atlas {
namespace {

constexpr float kPi = 3.14159265f;
// Rgb is not constexpr, so these colours may be set during start-up rather than at compile time.
// Draw functions that use them should not run from another file's static initialiser.
const Color kInk = Rgb(0x3a2a1a);
const Color kWhite = Rgb(0xffffff);

// Stable pleasant colour for a number.
Color Hue(int n, float sat = 0.65f, float val = 0.92f) {
  // Multiplying by the golden ratio's fraction and keeping the part after the point spreads
  // neighbouring numbers far apart on the colour wheel; h is then the position in sixths. For n =
  // 1 that is 0.618 * 6 = 3.71, so i = 3, f = 0.71 and the result is about (0.32, 0.50, 0.92), a
  // blue. n should not be negative, because fmod keeps the sign.
  float h = std::fmod(n * 0.61803398f, 1.0f) * 6;
  int i = static_cast<int>(h);
  float f = h - i, p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  // The usual HSV to RGB split: in each sixth one channel stays at val, one at p, and the third
  // rises (t) or falls (q) with f.
  switch (i % 6) {
    case 0: return {val, t, p};
    case 1: return {q, val, p};
    case 2: return {p, val, t};
    case 3: return {p, q, val};
    case 4: return {t, p, val};
    default: return {val, p, q};
  }
}

// The rim is painted outside r, so a coin takes up 1.1 * r on each side. Callers must leave that
// room: the 128-pixel settlement coin uses r = 52 and reaches 57.2 from its centre at 64.
void Coin(Canvas& c, float cx, float cy, float r) {
  c.Outlined(Circle(cx, cy, r), Rgb(0xffc93c), r * 0.1f, Rgb(0xb8860b));
  c.Fill(Ring(cx, cy, r * 0.72f, r * 0.06f), Rgb(0xe0a020));
  c.Fill(RoundRect(cx - r * 0.12f, cy - r * 0.42f, cx + r * 0.12f, cy + r * 0.42f, r * 0.1f), Rgb(0xe0a020));
  c.Fill(Ellipse(cx - r * 0.35f, cy - r * 0.4f, r * 0.22f, r * 0.12f), Rgb(0xfff4c0, 0.8f));
}

// Draws n coins, later ones over earlier ones. n must be 1 to 4, since it picks a row of `spots`;
// 0 draws nothing. Positions and radius both scale by the width, so the canvas is expected to be
// square.
void CoinPile(Canvas& c, int n) {
  float s = static_cast<float>(c.w());
  // A single coin fills the picture: with its rim it reaches 0.42 * 1.1 = 0.462 of the width from
  // the centre, just under half.
  float r = s * (n == 1 ? 0.42f : 0.3f);
  struct At {
    float x, y;
  };
  // Row n - 1 holds the centres for n coins as fractions of the width. Shorter rows are padded
  // with zeros, which the loop never reaches because it stops at n.
  const At spots[4][4] = {{{0.5f, 0.5f}},
                          {{0.38f, 0.58f}, {0.62f, 0.42f}},
                          {{0.32f, 0.62f}, {0.68f, 0.62f}, {0.5f, 0.36f}},
                          {{0.3f, 0.66f}, {0.7f, 0.66f}, {0.36f, 0.36f}, {0.64f, 0.34f}}};
  for (int i = 0; i < n; ++i) Coin(c, spots[n - 1][i].x * s, spots[n - 1][i].y * s, r);
}

// The two side notches are cut from the body before it is outlined, so the rim follows them.
// Painting them over afterwards would leave the rim straight and could not make the notches
// transparent.
void Ticket(Canvas& c) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h());
  Sdf body = RoundRect(w * 0.06f, h * 0.18f, w * 0.94f, h * 0.82f, h * 0.1f);
  body = Minus(body, Circle(w * 0.06f, h * 0.5f, h * 0.12f));
  body = Minus(body, Circle(w * 0.94f, h * 0.5f, h * 0.12f));
  c.Outlined(body, Rgb(0xff6b8a), 3, Rgb(0xa8324a));
  // The row of perforation dots is centred on the ticket: 0.28 to 0.72 of the height in steps of
  // 0.11.
  for (int i = 0; i < 5; ++i)
    c.Fill(Circle(w * 0.68f, h * (0.28f + i * 0.11f), h * 0.025f), Rgb(0xffd0da));
  c.Fill(Star(w * 0.38f, h * 0.5f, h * 0.2f, h * 0.09f), Rgb(0xfff1a8));
}

// Leg and foot are joined into one shape before outlining, so no rim line crosses the ankle. The
// cuff is painted afterwards and hides the top of the leg.
void Sock(Canvas& c) {
  float s = static_cast<float>(c.w());
  Sdf leg = RoundRect(s * 0.36f, s * 0.08f, s * 0.64f, s * 0.66f, s * 0.06f);
  Sdf foot = RoundRect(s * 0.22f, s * 0.5f, s * 0.64f, s * 0.8f, s * 0.15f);
  c.Outlined(Union(leg, foot), Rgb(0xd62839), 3, Rgb(0x7a1420));
  c.Fill(RoundRect(s * 0.33f, s * 0.06f, s * 0.67f, s * 0.2f, s * 0.05f), kWhite);
  c.Fill(Circle(s * 0.5f, s * 0.4f, s * 0.05f), kWhite);
}

// The centre sits a little below the middle because a five-pointed star reaches its full radius
// upwards but only about 0.81 of it downwards. With 0.46 at 0.53 it spans 0.07 to 0.90 of the
// height, which leaves similar margins for the rim.
void StarPic(Canvas& c, bool on) {
  float s = static_cast<float>(c.w());
  Sdf st = Star(s / 2, s * 0.53f, s * 0.46f, s * 0.2f);
  if (on) {
    c.Outlined(st, Rgb(0xffd23f), s * 0.04f, Rgb(0xc07a00));
    c.Fill(Star(s / 2, s * 0.5f, s * 0.24f, s * 0.1f), Rgb(0xfff3b0, 0.7f));
  } else {
    c.Outlined(st, Rgb(0x8a8f99), s * 0.04f, Rgb(0x4b4f57));
  }
}

// Paints just a band 8 pixels wide and leaves the middle clear. The hole is the same rectangle
// shrunk by distance, so its corners stay concentric with the outer ones: radius 28 outside gives
// 20 inside.
void Frame(Canvas& c, float radius, Color rim) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h());
  Sdf outer = RoundRect(3, 3, w - 3, h - 3, radius);
  c.Fill(Minus(outer, Grow(RoundRect(3, 3, w - 3, h - 3, radius), -8)), rim);
}

// The darker plate goes down first and ends 5 pixels lower than the gradient plate, which makes
// the visible lower lip. The margins and the radius of 22 are in pixels, so the 256 x 256 panel
// and the 240 x 96 buttons get the same corners and lip.
void Panel(Canvas& c, Color top, Color bottom) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h());
  c.Fill(RoundRect(2, 4, w - 2, h - 1, 22), Shade(bottom, 0.6f));
  c.Gradient(RoundRect(2, 2, w - 2, h - 6, 22), top, bottom, 0, h);
}

// A round button with a symbol drawn in white.
void Button(Canvas& c, Color base, const std::function<void(Canvas&, float)>& symbol) {
  float s = static_cast<float>(c.w());
  // The dark disc is the button's lower edge, 4 pixels down. On the 128-pixel buttons it ends at
  // 64 + 4 + 56.3 = 124.3, still inside the canvas.
  c.Fill(Circle(s / 2, s / 2 + 4, s * 0.44f), Shade(base, 0.55f));
  c.Gradient(Circle(s / 2, s / 2, s * 0.44f), Shade(base, 1.25f), base, 0, s);
  c.Fill(Ellipse(s * 0.5f, s * 0.26f, s * 0.26f, s * 0.1f), Rgb(0xffffff, 0.3f));
  // The symbol is drawn last so that the gloss does not wash over it. It receives the canvas width
  // as its unit of size.
  symbol(c, s);
}

// Draws an arrow centred in an s by s square, so s should be the canvas width.
void Arrow(Canvas& c, float s, float dir, Color col) {  // dir: 0 right, 180 left
  float a = dir * kPi / 180, ca = std::cos(a), sa = std::sin(a);
  // Rotates a point given relative to the centre and moves it to the middle of the square. y grows
  // downwards, so a positive `dir` turns clockwise. At 180 both offsets change sign, and as the
  // arrow is symmetrical about its shaft this gives its mirror image.
  auto R = [&](float x, float y) { return P{s / 2 + x * ca - y * sa, s / 2 + x * sa + y * ca}; };
  c.Fill(Polygon({R(s * 0.22f, 0), R(-s * 0.04f, -s * 0.22f), R(-s * 0.04f, -s * 0.09f), R(-s * 0.22f, -s * 0.09f),
                  R(-s * 0.22f, s * 0.09f), R(-s * 0.04f, s * 0.09f), R(-s * 0.04f, s * 0.22f)}),
         col);
}

// Draws a house whose walls fill the width w from x0 and whose roof peak is at y0. The roof
// overhangs by 8% of w on each side, plus a 2-pixel rim, so callers must leave space beside the
// box.
void House(Canvas& c, float x0, float y0, float w, float h, Color wall, Color roof) {
  c.Outlined(RoundRect(x0, y0 + h * 0.4f, x0 + w, y0 + h, 4), wall, 2, Shade(wall, 0.5f));
  // The roof's base at 0.44 of the height lies below the wall's top at 0.4, and the roof is
  // painted second, so it hides the wall's upper edge.
  c.Outlined(Polygon({{x0 - w * 0.08f, y0 + h * 0.44f}, {x0 + w / 2, y0}, {x0 + w * 1.08f, y0 + h * 0.44f}}), roof, 2,
             Shade(roof, 0.5f));
  c.Fill(RoundRect(x0 + w * 0.4f, y0 + h * 0.68f, x0 + w * 0.6f, y0 + h, 3), Shade(wall, 0.45f));
  c.Fill(RoundRect(x0 + w * 0.12f, y0 + h * 0.55f, x0 + w * 0.32f, y0 + h * 0.72f, 2), Rgb(0x9fd8ff));
  c.Fill(RoundRect(x0 + w * 0.68f, y0 + h * 0.55f, x0 + w * 0.88f, y0 + h * 0.72f, 2), Rgb(0x9fd8ff));
}

// A car seen from above, pointing up, inside a w × h box at (x0, y0).
void CarTop(Canvas& c, float x0, float y0, float w, float h, Color body) {
  // The wheels go down before the body, which covers their inner parts. They run from -0.02 to
  // 0.16 and from 0.84 to 1.02 of w, so they show beside the body (0.06 to 0.94) and stick out of
  // the box by 2% on each side.
  for (float fy : {0.2f, 0.78f})
    for (float fx : {0.0f, 1.0f})
      c.Fill(RoundRect(x0 + fx * w * 0.86f - w * 0.02f, y0 + fy * h - h * 0.08f, x0 + fx * w * 0.86f + w * 0.16f,
                       y0 + fy * h + h * 0.08f, 3),
             Rgb(0x222222));
  c.Outlined(RoundRect(x0 + w * 0.06f, y0, x0 + w * 0.94f, y0 + h, w * 0.3f), body, 2, Shade(body, 0.5f));
  // The front window is the one nearer the top; the rear window and the lighter roof panel follow.
  // Code that turns the car relies on its nose pointing up.
  c.Fill(RoundRect(x0 + w * 0.18f, y0 + h * 0.2f, x0 + w * 0.82f, y0 + h * 0.38f, 5), Rgb(0x9fd8ff));
  c.Fill(RoundRect(x0 + w * 0.2f, y0 + h * 0.66f, x0 + w * 0.8f, y0 + h * 0.8f, 5), Rgb(0x7fb8df));
  c.Fill(RoundRect(x0 + w * 0.22f, y0 + h * 0.4f, x0 + w * 0.78f, y0 + h * 0.64f, 6), Shade(body, 1.15f));
}

// The trunk is painted first so that the crown covers its top. The three circles of the crown are
// joined before outlining to get one rim round the whole of it. Here r is a scale, not the crown's
// exact radius.
void Tree(Canvas& c, float cx, float cy, float r, Color leaf) {
  c.Fill(RoundRect(cx - r * 0.14f, cy, cx + r * 0.14f, cy + r * 1.1f, 3), Rgb(0x8b5a2b));
  c.Outlined(Union(Circle(cx, cy - r * 0.2f, r * 0.7f), Union(Circle(cx - r * 0.5f, cy + r * 0.2f, r * 0.5f),
                                                              Circle(cx + r * 0.5f, cy + r * 0.2f, r * 0.5f))),
             leaf, 2, Shade(leaf, 0.5f));
}

// Three overlapping circles are outlined as one cloud, and a small loose puff is added at the
// lower left.
void Puffs(Canvas& c, float s, Color col) {
  c.Outlined(Union(Circle(s * 0.35f, s * 0.6f, s * 0.2f),
                   Union(Circle(s * 0.58f, s * 0.45f, s * 0.24f), Circle(s * 0.72f, s * 0.66f, s * 0.16f))),
             col, 2, Shade(col, 0.6f));
  c.Fill(Circle(s * 0.2f, s * 0.8f, s * 0.07f), Shade(col, 0.9f));
}

// The head is painted after the shirt and overlaps it slightly: its bottom is at 0.47 of the size
// and the shirt starts at 0.45.
void Person(Canvas& c, float s, Color shirt) {
  c.Outlined(RoundRect(s * 0.3f, s * 0.45f, s * 0.7f, s * 0.9f, s * 0.14f), shirt, 2, Shade(shirt, 0.5f));
  c.Outlined(Circle(s * 0.5f, s * 0.3f, s * 0.17f), Rgb(0xffd7b0), 2, Rgb(0x9a6a4a));
  c.Fill(Circle(s * 0.44f, s * 0.29f, s * 0.022f), kInk);
  c.Fill(Circle(s * 0.56f, s * 0.29f, s * 0.022f), kInk);
}

// The thousands of the id choose the kind of picture (1 car, 2 tree and house, 3 puffs, anything
// else a person) and the whole id chooses the hue. For example, 2003 gives a tree and house with
// three dots along the bottom.
void Skin(Canvas& c, int id) {
  float s = static_cast<float>(c.w());
  Color col = Hue(id);
  c.Fill(RoundRect(4, 4, s - 4, s - 4, 24), Rgb(0xffffff, 0.0f));
  switch (id / 1000) {
    case 1: CarTop(c, s * 0.3f, s * 0.08f, s * 0.4f, s * 0.84f, col); break;
    case 2:
      Tree(c, s * 0.3f, s * 0.45f, s * 0.2f, Shade(col, 0.8f));
      House(c, s * 0.48f, s * 0.35f, s * 0.4f, s * 0.5f, Rgb(0xf4e3c1), col);
      break;
    case 3: Puffs(c, s, Shade(col, 1.5f)); break;
    default: Person(c, s, col); break;
  }
  // The last two digits as dots, so that neighbouring skins differ at a glance.
  int n = id % 100;
  // Six dots at most, so that the row ends at 0.2 + 5 * 0.12 = 0.8 of the width. Ids whose last
  // two digits are 06 or more therefore show the same number of dots and differ by hue within
  // their kind; 00 shows none.
  for (int i = 0; i < std::min(n, 6); ++i) c.Fill(Circle(s * (0.2f + i * 0.12f), s * 0.95f, s * 0.025f), Shade(col, 0.6f));
}

// The mood each emotion bubble shows, as the game picks them: wins and a car leaving through the
// gate are happy, bumps shocked, a hit pedestrian angry, a wait bored, a loss sad.
enum class Mood { Happy, Delight, Sad, Cry, Shock, Angry, Bored, Dizzy };

// n counts from 1, and values just outside 1..24 wrap round: 1 reads entry 0, 24 reads entry 23,
// 25 reads entry 0 again and 0 reads entry 23. The 24 added before the remainder keeps the index
// from going negative for n = 0.
Mood FaceMood(int n) {
  static const Mood kMoods[24] = {
      Mood::Bored, Mood::Sad,   Mood::Shock,   Mood::Shock,   Mood::Dizzy, Mood::Angry,   Mood::Angry, Mood::Cry,
      Mood::Bored, Mood::Sad,   Mood::Happy,   Mood::Happy,   Mood::Cry,   Mood::Delight, Mood::Happy, Mood::Delight,
      Mood::Delight, Mood::Happy, Mood::Cry,   Mood::Happy,   Mood::Delight, Mood::Happy, Mood::Shock, Mood::Delight};
  return kMoods[(n - 1 + 24) % 24];
}

// The default stands for Dizzy, the one mood without a case. A mood added to the enum would take
// that colour until it gets a case here.
Color MoodColor(Mood m) {
  switch (m) {
    case Mood::Happy: return Rgb(0xffd23f);
    case Mood::Delight: return Rgb(0xffb830);
    case Mood::Sad: return Rgb(0x9fd3f7);
    case Mood::Cry: return Rgb(0x86b8f0);
    case Mood::Shock: return Rgb(0xfff08a);
    case Mood::Angry: return Rgb(0xff7a5c);
    case Mood::Bored: return Rgb(0xcfd8a8);
    default: return Rgb(0xd6b4ff);
  }
}

// Emotion bubble n (1..24): a round face in a speech bubble whose eyes, brows and mouth say its mood
// by shape (and its colour only as a second cue).
void Face(Canvas& c, int n) {
  float s = static_cast<float>(c.w());
  // The round bubble and its tail are joined before outlining, so no rim line runs between them.
  c.Outlined(Union(Circle(s / 2, s * 0.46f, s * 0.4f), Polygon({{s * 0.4f, s * 0.8f}, {s * 0.3f, s * 0.98f}, {s * 0.58f, s * 0.84f}})),
             kWhite, 3, Rgb(0x555555));
  const Mood m = FaceMood(n);
  const Color face = MoodColor(m);
  c.Outlined(Circle(s / 2, s * 0.46f, s * 0.3f), face, 2, Shade(face, 0.6f));
  const float line = s * 0.018f, cx = s / 2;
  // Draws both eyes, with their brows or cheeks, in one pass; 0.39 and 0.61 lie at equal distances
  // from the middle. `side` mirrors the parts that differ between the inner and outer end.
  for (float ex : {0.39f, 0.61f}) {
    const float x = s * ex, y = s * 0.41f, side = ex < 0.5f ? -1.0f : 1.0f;  // outer side of this eye
    switch (m) {
      case Mood::Delight:
        c.Fill(Path({{x - s * 0.05f, y + s * 0.02f}, {x, y - s * 0.03f}, {x + s * 0.05f, y + s * 0.02f}}, line), kInk);
        break;
      case Mood::Shock:
        c.Fill(Circle(x, y, s * 0.05f), kInk);
        // The glint is offset the same way in both eyes, not mirrored, as if lit from one side.
        c.Fill(Circle(x + s * 0.015f, y - s * 0.015f, s * 0.016f), kWhite);
        break;
      case Mood::Bored:
        // A half-closed eye: a straight lid, and below it the lower half of the pupil, since the
        // rectangle removes everything above y.
        c.Fill(Segment({x - s * 0.05f, y}, {x + s * 0.05f, y}, line), kInk);
        c.Fill(Minus(Circle(x, y, s * 0.035f), RoundRect(0, 0, s, y, 0)), kInk);
        break;
      case Mood::Dizzy:
        c.Fill(Segment({x - s * 0.04f, y - s * 0.04f}, {x + s * 0.04f, y + s * 0.04f}, line), kInk);
        c.Fill(Segment({x - s * 0.04f, y + s * 0.04f}, {x + s * 0.04f, y - s * 0.04f}, line), kInk);
        break;
      default:
        c.Fill(Circle(x, y, s * 0.035f), kInk);
        break;
    }
    // Brows: raised at the middle when sad, lowered there when angry.
    const float inner = x - side * s * 0.055f, outer = x + side * s * 0.055f;
    if (m == Mood::Sad || m == Mood::Cry)
      c.Fill(Segment({outer, s * 0.345f}, {inner, s * 0.315f}, line), kInk);
    if (m == Mood::Angry) c.Fill(Segment({outer, s * 0.315f}, {inner, s * 0.36f}, line * 1.3f), kInk);
    if (m == Mood::Happy || m == Mood::Delight) c.Fill(Circle(outer, s * 0.5f, s * 0.035f), Rgb(0xff6f91, 0.55f));
  }
  // A downturned mouth is the top of a ring: the ring's centre is at 0.67, its top at 0.57, and
  // the rectangle removes everything below 0.62. w is half the line's thickness.
  const auto frown = [&](float w) { return Minus(Ring(cx, s * 0.67f, s * 0.1f, w), RoundRect(0, s * 0.62f, s, s, 0)); };
  switch (m) {
    // A smile is the opposite cut: the rectangle removes the ring above 0.52 and leaves the lower
    // arc. Delight does the same with a filled disc, which gives an open mouth.
    case Mood::Happy: c.Fill(Minus(Ring(cx, s * 0.5f, s * 0.11f, line), RoundRect(0, 0, s, s * 0.52f, 0)), kInk); break;
    case Mood::Delight: c.Fill(Minus(Circle(cx, s * 0.5f, s * 0.13f), RoundRect(0, 0, s, s * 0.53f, 0)), kInk); break;
    case Mood::Sad: c.Fill(frown(line), kInk); break;
    case Mood::Cry:
      c.Fill(frown(line), kInk);
      // One tear, under the left eye only: a circle with a triangle on top, joined into a drop.
      c.Fill(Union(Circle(s * 0.36f, s * 0.53f, s * 0.03f), Polygon({{s * 0.335f, s * 0.52f}, {s * 0.36f, s * 0.46f}, {s * 0.385f, s * 0.52f}})),
             Rgb(0x3d8bfd));
      break;
    case Mood::Shock: c.Fill(Ellipse(cx, s * 0.6f, s * 0.05f, s * 0.065f), kInk); break;
    case Mood::Angry: c.Fill(frown(line * 1.4f), kInk); break;
    case Mood::Bored: c.Fill(Segment({s * 0.43f, s * 0.61f}, {s * 0.58f, s * 0.59f}, line), kInk); break;
    default:
      c.Fill(Path({{s * 0.41f, s * 0.61f}, {s * 0.455f, s * 0.58f}, {s * 0.5f, s * 0.61f}, {s * 0.545f, s * 0.58f}, {s * 0.59f, s * 0.61f}}, line), kInk);
      break;
  }
}

// Symbol 0 is a pile of coins. For the others (i - 1) / 2 picks the kind and the parity picks the
// rarity: i = 6 gives kind 2, the puffs, in purple with a star because 6 is even.
void SlotSymbol(Canvas& c, int i) {
  float s = static_cast<float>(c.w());
  c.Fill(RoundRect(4, 4, s - 4, s - 4, 18), Rgb(0xfff8ea));
  // Returns early, so the arithmetic below only sees i of 1 or more.
  if (i == 0) {
    CoinPile(c, 3);
    return;
  }
  // Symbols 1..8: skin kinds (car, scenery, exhaust, pedestrian), plain then rare.
  Color col = i % 2 ? Rgb(0x4aa3ff) : Rgb(0xb45cff);
  switch ((i - 1) / 2) {
    case 0: CarTop(c, s * 0.32f, s * 0.12f, s * 0.36f, s * 0.76f, col); break;
    case 1: Tree(c, s / 2, s * 0.45f, s * 0.26f, col); break;
    case 2: Puffs(c, s, col); break;
    default: Person(c, s, col); break;
  }
  if (i % 2 == 0) c.Fill(Star(s * 0.82f, s * 0.18f, s * 0.12f, s * 0.05f), Rgb(0xffd23f));
}

// The body is the same in both states and only the lid differs. Any variant other than 0 gives
// purple wood.
void Chest(Canvas& c, bool open, int variant) {
  float s = static_cast<float>(c.w());
  Color wood = variant ? Rgb(0x8e5bd6) : Rgb(0xc9823a);
  c.Outlined(RoundRect(s * 0.14f, s * 0.45f, s * 0.86f, s * 0.88f, 8), wood, 3, Shade(wood, 0.5f));
  if (open) {
    // The glow fills the gap between the body's top at 0.45 and the raised lid's bottom at 0.34.
    // It is painted after the body and before the lid, so it seems to rise from inside the chest.
    c.Fill(Ellipse(s / 2, s * 0.44f, s * 0.32f, s * 0.1f), Rgb(0xffe066));
    c.Outlined(RoundRect(s * 0.14f, s * 0.12f, s * 0.86f, s * 0.34f, 10), Shade(wood, 1.2f), 3, Shade(wood, 0.5f));
  } else {
    // The closed lid reaches down to 0.5 and overlaps the body. The clasp comes last because it
    // spans the seam between the two.
    c.Outlined(RoundRect(s * 0.12f, s * 0.25f, s * 0.88f, s * 0.5f, 12), Shade(wood, 1.2f), 3, Shade(wood, 0.5f));
    c.Outlined(RoundRect(s * 0.44f, s * 0.42f, s * 0.56f, s * 0.58f, 3), Rgb(0xffd23f), 2, Rgb(0x8a6a00));
  }
}

// Hand and raised finger form one shape, so the rim goes round both. The two short strokes suggest
// the folded fingers.
void Finger(Canvas& c) {
  float s = static_cast<float>(c.w());
  Color skin = Rgb(0xffe0c4), rim = Rgb(0x8a5a3a);
  Sdf hand = Union(RoundRect(s * 0.3f, s * 0.45f, s * 0.8f, s * 0.92f, s * 0.14f),
                   RoundRect(s * 0.3f, s * 0.06f, s * 0.46f, s * 0.6f, s * 0.08f));
  c.Outlined(hand, skin, 3, rim);
  for (float fx : {0.5f, 0.62f})
    c.Fill(Segment({s * (fx + 0.03f), s * 0.48f}, {s * (fx + 0.03f), s * 0.6f}, 1.5f), rim);
}


// The UI templates tint these pictures (the tint multiplies), so they are drawn near white: the
// tint gives the colour and the greys give the shading.
const Color kLip = Rgb(0xb8bec8);   // the darker underside of a raised shape
const Color kRimGrey = Rgb(0x8a96a8);

// A raised button, pale `face` at the bottom of its gradient, with a darker lip below.
void TintButton(Canvas& c, Color face) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h()), r = h * 0.3f;
  // The plate underneath ends 7 pixels lower than the gradient face and shows as the lip.
  c.Fill(RoundRect(2, 8, w - 2, h - 2, r), Shade(face, 0.72f));
  c.Gradient(RoundRect(2, 2, w - 2, h - 9, r), kWhite, face, 0, h);
  c.Fill(RoundRect(r * 0.6f, 6, w - r * 0.6f, h * 0.3f, h * 0.12f), Rgb(0xffffff, 0.5f));
}

// A speech bubble whose tail points down to the left (or the right).
void Bubble(Canvas& c, bool right) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h());
  // Mirrors x for the right-hand version, so both bubbles share one set of coordinates.
  auto X = [&](float x) { return right ? w - x : x; };
  // The body stops 26 pixels above the bottom to leave room for the tail, whose tip is at h - 4.
  // The tail's upper points lie inside the body, so the union has no gap.
  Sdf body = RoundRect(5, 4, w - 5, h - 26, 40);
  Sdf tail = Polygon({{X(64), h - 34}, {X(26), h - 4}, {X(118), h - 30}});
  // Mirroring x turns the direction of the points round; listing them backwards keeps the same
  // winding as on the left.
  if (right) tail = Polygon({{X(118), h - 30}, {X(26), h - 4}, {X(64), h - 34}});
  Sdf all = Union(body, tail);
  c.Fill(Grow(RoundRect(5, 8, w - 5, h - 22, 40), 1), Rgb(0x000000, 0.12f));
  c.Outlined(all, kWhite, 3, kRimGrey);
}

// A toggle's track: an inset pill; `on` marks the free end with a bar, off with a ring.
void SwitchTrack(Canvas& c, bool on) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h()), r = h / 2 - 2;
  c.Fill(RoundRect(2, 2, w - 2, h - 2, r), Shade(kWhite, 0.8f));
  // The gradient runs from grey at the top edge to white at mid-height, as if the upper rim cast a
  // shadow into the track.
  c.Gradient(RoundRect(4, 5, w - 4, h - 3, r - 2), Rgb(0xe2e4e8), kWhite, 5, h * 0.5f);
  Color mark = Rgb(0xd4d8de);
  if (on)
    c.Fill(RoundRect(w * 0.24f - 3, h * 0.3f, w * 0.24f + 3, h * 0.7f, 3), mark);
  else
    c.Fill(Ring(w * 0.76f, h / 2, h * 0.17f, 3), mark);
}

// Paints the two tails and their folds first and the band over them, so the band hides the inner
// ends of the tails. The offsets are in pixels and assume a wide picture; it is registered at 800
// x 104.
void Ribbon(Canvas& c) {
  float w = static_cast<float>(c.w()), h = static_cast<float>(c.h());
  for (bool right : {false, true}) {
    auto X = [&](float x) { return right ? w - x : x; };
    // The last point, set inwards at 30, cuts the notch into the tail's outer end.
    std::vector<P> tailPts = {{X(2), 30}, {X(96), 30}, {X(96), h - 2}, {X(2), h - 2}, {X(30), h * 0.64f}};
    if (right) std::reverse(tailPts.begin(), tailPts.end());
    c.Outlined(Polygon(tailPts), Rgb(0xc9ced6), 2, Rgb(0x9aa2ae));
    // The dark triangle hangs from the band's lower edge at h - 18 to the tail's bottom at h - 2,
    // which makes the tail look folded behind the band.
    std::vector<P> fold = {{X(60), h - 18}, {X(96), h - 18}, {X(96), h - 2}};
    if (right) std::reverse(fold.begin(), fold.end());
    c.Fill(Polygon(fold), Rgb(0x8c94a0));
  }
  Sdf band = RoundRect(58, 6, w - 58, h - 18, 10);
  c.Fill(Grow(band, 2), Rgb(0xa0a8b4));
  c.Gradient(band, kWhite, Rgb(0xeceef2), 6, h - 18);
  c.Fill(RoundRect(58, h - 27, w - 58, h - 18, 4), Rgb(0xd4d8de));
  c.Fill(RoundRect(72, 12, w - 72, 20, 4), Rgb(0xffffff, 0.6f));
}

// This glyph and the sound and vibration glyphs use fixed coordinates for an 84 x 84 canvas.
// Registered at another size they would be cropped or off centre rather than scaled.
void GlyphMusic(Canvas& c) {
  c.Fill(Ellipse(26, 62, 11, 8.5f), kWhite);
  c.Fill(Ellipse(58, 55, 11, 8.5f), kWhite);
  c.Fill(Segment({35.5f, 60}, {35.5f, 20}, 3.2f), kWhite);
  c.Fill(Segment({67.5f, 53}, {67.5f, 13}, 3.2f), kWhite);
  c.Fill(Polygon({{32.5f, 15}, {70.5f, 7}, {70.5f, 19}, {32.5f, 27}}), kWhite);
}

void GlyphSound(Canvas& c) {
  // Growing the outline by 2.5 pixels rounds the loudspeaker's convex corners.
  c.Fill(Grow(Polygon({{14, 33}, {27, 33}, {41, 19}, {41, 65}, {27, 51}, {14, 51}}), 2.5f), kWhite);
  // The triangle has its tip at the centre of both rings, so each intersection leaves an arc that
  // opens to the right. Its far side at x = 84 lies beyond the outer ring's reach of 44 + 27 + 3.5
  // = 74.5, so the arcs are cut only at their ends.
  Sdf cone = Polygon({{44, 42}, {84, 6}, {84, 78}});
  c.Fill(Intersect(Ring(44, 42, 15, 3.5f), cone), kWhite);
  c.Fill(Intersect(Ring(44, 42, 27, 3.5f), cone), kWhite);
}

void GlyphVibration(Canvas& c) {
  Sdf phone = RoundRect(28, 12, 56, 72, 7);
  // Screen and button are cut out of the phone rather than painted, so the background shows
  // through them under whatever tint is used.
  c.Fill(Minus(Minus(phone, RoundRect(33, 19, 51, 58, 3)), Circle(42, 65, 2.8f)), kWhite);
  c.Fill(Path({{20, 26}, {13, 34}, {20, 42}, {13, 50}, {20, 58}}, 2.6f), kWhite);
  c.Fill(Path({{64, 26}, {71, 34}, {64, 42}, {71, 50}, {64, 58}}, 2.6f), kWhite);
}

void GlyphGlobe(Canvas& c) {
  float s = static_cast<float>(c.w()), m = s / 2, r = s * 0.4f, hw = s * 0.034f;
  Sdf disc = Circle(m, m, r);
  c.Fill(Ring(m, m, r, hw * 1.3f), kWhite);
  // Ellipse scales its distance by the shorter radius, so this outline is about 1 / 0.42 = 2.4
  // times as thick at the poles as at the sides. Intersecting with the disc removes what would
  // stick out of the globe.
  c.Fill(Intersect(Shell(Ellipse(m, m, r * 0.42f, r), hw), disc), kWhite);
  // The three parallels are drawn across the whole width and trimmed to the globe by the same
  // disc.
  for (float dy : {-0.52f, 0.0f, 0.52f}) c.Fill(Intersect(Segment({0, m + dy * r}, {s, m + dy * r}, hw), disc), kWhite);
}

// The boss level's clock: an alarm clock with two bells, its hands at ten to two.
void IconClock(Canvas& c) {
  float s = static_cast<float>(c.w()), m = s / 2, cy = s * 0.55f, r = s * 0.34f, hw = s * 0.035f;
  const Color bell = Rgb(0xff5a4f), rim = Rgb(0x8a1f1a);
  for (float side : {-1.0f, 1.0f}) {
    c.Fill(Segment({m + side * r * 0.55f, cy + r * 0.7f}, {m + side * r * 0.85f, cy + r * 1.15f}, hw), kInk);
    // Each bell is a small circle limited by a larger one and cut back to 1.05 * r from the dial's
    // centre. The dial is painted afterwards, and its rim, which reaches about 1.12 * r, covers
    // the cut edge.
    c.Outlined(Intersect(Circle(m + side * r * 0.78f, cy - r * 0.78f, r * 0.42f),
                         Minus(Circle(m + side * r * 0.62f, cy - r * 0.62f, r * 0.7f), Circle(m, cy, r * 1.05f))),
               bell, hw * 0.8f, rim);
  }
  c.Outlined(Circle(m, cy, r), kWhite, hw * 1.2f, bell);
  c.Fill(Segment({m, cy}, {m - r * 0.42f, cy - r * 0.3f}, hw), kInk);
  c.Fill(Segment({m, cy}, {m + r * 0.5f, cy - r * 0.45f}, hw * 0.8f), kInk);
  c.Fill(Circle(m, cy, hw * 1.3f), kInk);
}

// The rescue level's time bar: a stopwatch with a first-aid cross on its face.
void IconRescue(Canvas& c) {
  float s = static_cast<float>(c.w()), m = s / 2, cy = s * 0.57f, r = s * 0.33f, hw = s * 0.035f;
  const Color red = Rgb(0xff5a4f), rim = Rgb(0x8a1f1a);
  // The crown ends at 0.22 of the size and the dial's rim begins at about 0.20, so the dial,
  // painted later, overlaps it and the two look joined.
  c.Outlined(RoundRect(m - s * 0.07f, s * 0.1f, m + s * 0.07f, s * 0.22f, s * 0.03f), Rgb(0xd9dde6), hw * 0.8f, kInk);
  c.Fill(Segment({m + r * 0.75f, cy - r * 0.75f}, {m + r * 0.95f, cy - r * 0.95f}, hw * 1.2f), kInk);
  c.Outlined(Circle(m, cy, r), kWhite, hw * 1.2f, Rgb(0x2f9be0));
  const float a = r * 0.5f, b = r * 0.17f;
  // The two bars are joined before outlining, so the rim runs round the cross and not through its
  // centre.
  c.Outlined(Union(RoundRect(m - a, cy - b, m + a, cy + b, b * 0.4f), RoundRect(m - b, cy - a, m + b, cy + a, b * 0.4f)), red,
             hw * 0.6f, rim);
}

void PaleCoin(Canvas& c) {
  float s = static_cast<float>(c.w()), m = s / 2, r = s * 0.42f;
  c.Fill(Circle(m, m + 3, r), Rgb(0xa89a7c));
  c.Outlined(Circle(m, m, r), Rgb(0xfffdf4), r * 0.1f, Rgb(0xb8a884));
  c.Fill(Ring(m, m, r * 0.72f, r * 0.06f), Rgb(0xe4d8b8));
  c.Fill(RoundRect(m - r * 0.12f, m - r * 0.42f, m + r * 0.12f, m + r * 0.42f, r * 0.1f), Rgb(0xe4d8b8));
}

void PaleSock(Canvas& c) {
  float s = static_cast<float>(c.w());
  Sdf leg = RoundRect(s * 0.38f, s * 0.08f, s * 0.66f, s * 0.66f, s * 0.06f);
  Sdf foot = RoundRect(s * 0.2f, s * 0.5f, s * 0.66f, s * 0.86f, s * 0.17f);
  Sdf sock = Union(leg, foot);
  c.Outlined(sock, Rgb(0xe4e4e4), 3, Rgb(0x7a7a7a));
  // Toe and heel are circles limited to the sock's own shape, so the white patches end at its edge
  // and leave the rim untouched.
  c.Fill(Intersect(sock, Circle(s * 0.2f, s * 0.72f, s * 0.15f)), kWhite);       // toe
  c.Fill(Intersect(sock, Circle(s * 0.66f, s * 0.8f, s * 0.13f)), kWhite);       // heel
  for (float y : {0.36f, 0.46f}) c.Fill(RoundRect(s * 0.38f, s * y, s * 0.66f, s * (y + 0.04f), 1), Rgb(0xc4c4c4));
  c.Outlined(RoundRect(s * 0.35f, s * 0.05f, s * 0.69f, s * 0.22f, s * 0.05f), kWhite, 2, Rgb(0x7a7a7a));
}

void SkinFrame(Canvas& c) {
  float s = static_cast<float>(c.w());
  Color gold = Rgb(0xffd23f), dark = Rgb(0xc07a00);
  // Layers from the bottom up: the dark plate that shows as a lower lip, the gold frame, the cream
  // inner field, a gloss streak and a pale car.
  c.Fill(RoundRect(4, 8, s - 4, s - 2, 26), dark);
  c.Outlined(RoundRect(5, 4, s - 5, s - 6, 24), gold, 2, dark);
  c.Gradient(RoundRect(14, 13, s - 14, s - 15, 16), Rgb(0xfffaf0), Rgb(0xffe8b0), 13, s - 15);
  c.Fill(Ellipse(s * 0.3f, 10, s * 0.14f, 3), Rgb(0xffffff, 0.7f));
  CarTop(c, s * 0.39f, s * 0.22f, s * 0.22f, s * 0.54f, Rgb(0xf6d68a));
}
}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Catalogue uses these four atlas names, and each sprite's path there starts with the
// second string of its atlas; keep the two functions in step.
const std::vector<AtlasDef>& Atlases() {
  static const std::vector<AtlasDef> a = {{"gameres", "gameres/", "."},
                                          {"skin", "gameres/skin/", "."},
                                          {"home", "gameres/home/", "."},
                                          {"settlement", "eff/settlement/", "."}};
  return a;
}

// Returns the sprites in a fixed order, with one skin entry per id in the order given. An id
// listed twice would yield two entries with the same path.
std::vector<SpriteDef> Catalogue(const std::vector<int>& skinIds) {
  std::vector<SpriteDef> v;
  // `draw` is stored and runs after this function has returned, so the lambdas passed in must
  // capture loop variables by value.
  auto add = [&](const std::string& atlasName, const std::string& path, int w, int h,
                 std::function<void(Canvas&)> draw) { v.push_back({atlasName, path, w, h, std::move(draw)}); };
  const std::string g = "gameres/";

  add("gameres", g + "common/coins", 96, 96, [](Canvas& c) { CoinPile(c, 1); });
  // The canvas grows with the pile: 96, 112, 128 and 144 pixels. As coins1 is 96 pixels with one
  // coin, it is the same picture as plain coins.
  for (int n = 1; n <= 4; ++n)
    add("gameres", g + "common/coins" + std::to_string(n), 80 + n * 16, 80 + n * 16, [n](Canvas& c) { CoinPile(c, n); });
  add("gameres", g + "common/ticket", 140, 118, Ticket);
  add("gameres", g + "common/red_point", 40, 40,
      [](Canvas& c) { c.Outlined(Circle(20, 20, 15), Rgb(0xff3b30), 2, kWhite); });
  add("gameres", g + "common/finger", 128, 128, Finger);
  add("gameres", g + "common/arrow_left", 96, 96, [](Canvas& c) { Arrow(c, 96, 180, Rgb(0xffffff)); });
  add("gameres", g + "common/arrow_right", 96, 96, [](Canvas& c) { Arrow(c, 96, 0, Rgb(0xffffff)); });
  add("gameres", g + "common/panel", 256, 256, [](Canvas& c) { Panel(c, Rgb(0xfdf6e3), Rgb(0xf1dfb8)); });
  add("gameres", g + "common/btn_green", 240, 96, [](Canvas& c) { Panel(c, Rgb(0x7ee07a), Rgb(0x2fae4a)); });
  add("gameres", g + "common/btn_yellow", 240, 96, [](Canvas& c) { Panel(c, Rgb(0xffe27a), Rgb(0xf5a623)); });
  add("gameres", g + "common/btn_close", 80, 80, [](Canvas& c) {
    Button(c, Rgb(0xff5b5b), [](Canvas& k, float s) {
      k.Fill(Segment({s * 0.33f, s * 0.33f}, {s * 0.67f, s * 0.67f}, s * 0.06f), kWhite);
      k.Fill(Segment({s * 0.67f, s * 0.33f}, {s * 0.33f, s * 0.67f}, s * 0.06f), kWhite);
    });
  });
  add("gameres", g + "common/icon_ad", 80, 80, [](Canvas& c) {
    c.Outlined(RoundRect(6, 16, 74, 64, 10), Rgb(0x5b8cff), 2, Rgb(0x2a4a9a));
    c.Fill(Polygon({{32, 28}, {32, 52}, {52, 40}}), kWhite);
  });
  add("gameres", g + "common/icon_lock", 80, 80, [](Canvas& c) {
    // The shackle is a full ring; the lock's body is painted over it and hides the lower half.
    c.Fill(Ring(40, 32, 14, 4), Rgb(0x9aa0a8));
    c.Outlined(RoundRect(18, 34, 62, 70, 8), Rgb(0xffc93c), 2, Rgb(0x8a6a00));
  });
  add("gameres", g + "sock", 96, 96, Sock);

  // Pictures for the UI templates, sized to the rects that show them.
  const std::string ui = g + "common/";
  // The rectangle overshoots the canvas by 2 pixels, so each pixel is fully covered and there is
  // no soft edge.
  add("gameres", ui + "white", 16, 16, [](Canvas& c) { c.Fill(RoundRect(-2, -2, 18, 18, 0), kWhite); });
  // The inset equals the feather: the fade ends 3 pixels outside the rectangle, exactly at the
  // edge of the canvas, so the shadow is not cut off.
  add("gameres", ui + "panel_shadow", 256, 256, [](Canvas& c) { c.FillSoft(RoundRect(3, 3, 253, 253, 26), kWhite, 3); });
  add("gameres", ui + "btn_blue", 520, 120, [](Canvas& c) { TintButton(c, Rgb(0xdcecff)); });
  add("gameres", ui + "btn_grey", 320, 120, [](Canvas& c) { TintButton(c, Rgb(0xe6e9ee)); });
  add("gameres", ui + "bar_pill", 260, 68, [](Canvas& c) {
    // A grey pill with a white one 2 pixels smaller on top leaves a thin border that stays inside
    // the canvas.
    c.Fill(RoundRect(1, 1, 259, 67, 33), Rgb(0xd8dce4));
    c.Fill(RoundRect(3, 3, 257, 65, 31), kWhite);
  });
  add("gameres", ui + "hint_bg", 500, 110, [](Canvas& c) {
    c.Fill(RoundRect(1, 1, 499, 109, 36), Rgb(0xd8dce4));
    c.Fill(RoundRect(3, 3, 497, 107, 34), kWhite);
  });
  add("gameres", ui + "row_bg", 560, 112, [](Canvas& c) {
    c.Fill(RoundRect(2, 6, 558, 110, 28), Rgb(0xe0e0e0));
    c.Fill(RoundRect(2, 2, 558, 105, 28), kWhite);
  });
  add("gameres", ui + "bubble_l", 420, 130, [](Canvas& c) { Bubble(c, false); });
  add("gameres", ui + "bubble_r", 420, 130, [](Canvas& c) { Bubble(c, true); });
  add("gameres", ui + "switch_on", 180, 84, [](Canvas& c) { SwitchTrack(c, true); });
  add("gameres", ui + "switch_off", 180, 84, [](Canvas& c) { SwitchTrack(c, false); });
  add("gameres", ui + "switch_knob", 72, 72, [](Canvas& c) {
    c.Fill(Circle(36, 39, 32), Rgb(0x000000, 0.2f));
    c.Fill(Circle(36, 35, 32.5f), Rgb(0xc8ced6));
    c.Gradient(Circle(36, 35, 31), kWhite, Rgb(0xeef0f4), 4, 66);
  });
  add("gameres", ui + "title_ribbon", 800, 104, Ribbon);
  add("gameres", ui + "coin", 88, 88, PaleCoin);
  add("gameres", ui + "sock", 88, 88, PaleSock);
  add("gameres", ui + "skin_frame", 128, 128, SkinFrame);
  add("gameres", ui + "icon_music", 84, 84, GlyphMusic);
  add("gameres", ui + "icon_sound", 84, 84, GlyphSound);
  add("gameres", ui + "icon_vibration", 84, 84, GlyphVibration);
  add("gameres", ui + "icon_language", 64, 64, GlyphGlobe);
  add("gameres", ui + "icon_check", 56, 56,
      [](Canvas& c) { c.Fill(Path({{13, 29}, {24, 40}, {44, 17}}, 5), kWhite); });
  add("gameres", ui + "icon_close", 48, 48, [](Canvas& c) {
    c.Fill(Segment({13, 13}, {35, 35}, 4.5f), kWhite);
    c.Fill(Segment({35, 13}, {13, 35}, 4.5f), kWhite);
  });
  add("gameres", ui + "icon_plus", 56, 56, [](Canvas& c) {
    Sdf plus = Union(RoundRect(24, 13, 32, 43, 3), RoundRect(13, 24, 43, 32, 3));
    // The plus is cut out of the disc, so it is transparent and takes the colour of whatever lies
    // behind.
    c.Gradient(Minus(Circle(28, 28, 25), plus), kWhite, Rgb(0xdcdcdc), 3, 53);
  });
  add("gameres", g + "circle2", 200, 200, [](Canvas& c) { c.Fill(Ring(100, 100, 90, 6), Rgb(0xffffff)); });
  add("gameres", g + "frame4", 240, 240, [](Canvas& c) { Frame(c, 28, Rgb(0xffffff)); });
  add("gameres", g + "frame12", 240, 240, [](Canvas& c) { Frame(c, 48, Rgb(0xffe066)); });

  add("gameres", g + "game/bar_bg", 256, 40, [](Canvas& c) { c.Outlined(RoundRect(3, 3, 253, 37, 17), Rgb(0x3b4252), 2, Rgb(0x1c2029)); });
  add("gameres", g + "game/bar_fill", 256, 40, [](Canvas& c) { c.Gradient(RoundRect(3, 3, 253, 37, 17), Rgb(0x9be15d), Rgb(0x3aa52a), 0, 40); });
  add("gameres", g + "game/star_on", 96, 96, [](Canvas& c) { StarPic(c, true); });
  add("gameres", g + "game/icon_clock", 96, 96, IconClock);
  add("gameres", g + "game/icon_rescue", 96, 96, IconRescue);
  add("gameres", g + "game/star_off", 96, 96, [](Canvas& c) { StarPic(c, false); });
  struct Btn {
    const char* name;
    uint32_t color;
    std::function<void(Canvas&, float)> sym;
  };
  const Btn buttons[] = {
      {"btn_back", 0x5b8cff, [](Canvas& c, float s) { Arrow(c, s, 180, kWhite); }},
      {"btn_challenge", 0xff7a45, [](Canvas& c, float s) { c.Fill(Star(s / 2, s / 2, s * 0.26f, s * 0.11f), kWhite); }},
      {"btn_christmas", 0xd62839, [](Canvas& c, float s) {
         c.Fill(Polygon({{s / 2, s * 0.2f}, {s * 0.72f, s * 0.72f}, {s * 0.28f, s * 0.72f}}), Rgb(0x2fae4a));
         c.Fill(Star(s / 2, s * 0.22f, s * 0.08f, s * 0.035f), Rgb(0xffd23f));
       }},
      {"btn_hint", 0xffb020, [](Canvas& c, float s) {
         c.Fill(Circle(s / 2, s * 0.43f, s * 0.17f), kWhite);
         c.Fill(RoundRect(s * 0.42f, s * 0.56f, s * 0.58f, s * 0.72f, 3), kWhite);
       }},
      {"btn_home", 0x2fae4a, [](Canvas& c, float s) {
         c.Fill(Polygon({{s * 0.25f, s * 0.5f}, {s / 2, s * 0.26f}, {s * 0.75f, s * 0.5f}}), kWhite);
         c.Fill(RoundRect(s * 0.32f, s * 0.48f, s * 0.68f, s * 0.72f, 3), kWhite);
       }},
      {"btn_reset", 0x5b8cff, [](Canvas& c, float s) {
         // The ring loses its upper right quarter, and the arrowhead sits where the ring is cut at
         // the top, pointing right into the gap.
         c.Fill(Minus(Ring(s / 2, s / 2, s * 0.18f, s * 0.05f), RoundRect(s / 2, 0, s, s / 2, 0)), kWhite);
         c.Fill(Polygon({{s * 0.5f, s * 0.22f}, {s * 0.64f, s * 0.32f}, {s * 0.5f, s * 0.42f}}), kWhite);
       }},
      {"btn_setting", 0x8a8f99, [](Canvas& c, float s) {
         c.Fill(Minus(Star(s / 2, s / 2, s * 0.27f, s * 0.2f, 8), Circle(s / 2, s / 2, s * 0.08f)), kWhite);
       }},
      {"btn_skin", 0xb45cff, [](Canvas& c, float s) { CarTop(c, s * 0.38f, s * 0.24f, s * 0.24f, s * 0.52f, kWhite); }},
      {"btn_skip", 0x2fae4a, [](Canvas& c, float s) {
         Arrow(c, s, 0, kWhite);
         c.Fill(RoundRect(s * 0.7f, s * 0.3f, s * 0.76f, s * 0.7f, 2), kWhite);
       }},
      {"btn_task", 0xff7a45, [](Canvas& c, float s) {
         c.Fill(RoundRect(s * 0.3f, s * 0.24f, s * 0.7f, s * 0.76f, 5), kWhite);
         // The lines repeat the button's own colour to look like gaps in the white sheet. If the
         // colour of btn_task changes, this one has to change with it.
         for (int i = 0; i < 3; ++i)
           c.Fill(Segment({s * 0.38f, s * (0.36f + i * 0.13f)}, {s * 0.62f, s * (0.36f + i * 0.13f)}, 2), Rgb(0xff7a45));
       }},
  };
  for (const auto& b : buttons) {
    Color col = Rgb(b.color);
    // `buttons` is local and gone by the time the sprite is drawn, so the colour and the symbol
    // function are copied into the lambda instead of referring to the table.
    auto sym = b.sym;
    add("gameres", g + "game/" + b.name, 128, 128, [col, sym](Canvas& c) { Button(c, col, sym); });
  }

  for (int i = 0; i <= 8; ++i) {
    add("gameres", g + "slot/slotImg" + std::to_string(i), 160, 160, [i](Canvas& c) { SlotSymbol(c, i); });
    add("gameres", g + "slot/slotVagueImg" + std::to_string(i), 160, 160, [i](Canvas& c) {
      // The blurred twin is the same symbol smeared afterwards: a radius of 9 averages 19 rows for
      // each pixel.
      SlotSymbol(c, i);
      c.BlurVertical(9);
    });
  }
  for (int k = 0; k <= 1; ++k) {
    add("gameres", g + "task/taskIcon" + std::to_string(k), 128, 128, [k](Canvas& c) { Chest(c, false, k); });
    add("gameres", g + "task/taskIconOpen" + std::to_string(k), 128, 128, [k](Canvas& c) { Chest(c, true, k); });
    add("gameres", g + "task/taskProgressTop" + std::to_string(k), 72, 90, [k](Canvas& c) {
      Color col = k ? Rgb(0xb45cff) : Rgb(0x4aa3ff);
      // A map-pin shape: the triangle's tip is at 86, and the 3-pixel rim takes it to 89 of the 90
      // rows.
      c.Outlined(Union(Circle(36, 34, 28), Polygon({{16, 50}, {36, 86}, {56, 50}})), col, 3, Shade(col, 0.5f));
      c.Fill(Star(36, 35, 16, 7), kWhite);
    });
  }
  for (int n = 1; n <= 24; ++n)
    add("gameres", g + "face/face_" + std::to_string(n), 128, 128, [n](Canvas& c) { Face(c, n); });

  for (int id : skinIds)
    add("skin", g + "skin/" + std::to_string(id), 180, 180, [id](Canvas& c) { Skin(c, id); });

  for (int home = 1; home <= 5; ++home) {
    for (int no = 1; no <= 4; ++no)
      for (int lv = 1; lv <= 4; ++lv) {
        std::string path = g + "home/h" + std::to_string(home) + "/h" + std::to_string(no) + "_" + std::to_string(lv);
        add("home", path, 160, 160, [home, no, lv](Canvas& c) {
          // The level is not part of either hue, so the four levels of a house share their colours
          // and differ by size, chimney and stars. The wall uses low saturation to stay pale
          // beside the roof.
          Color roof = Hue(home * 7 + no), wall = Shade(Hue(home * 3 + no * 5, 0.2f, 1.0f), 1.0f);
          // Level 1 is 72 x 88 and level 4 is 120 x 142. The house always stands on y = 150, so at
          // level 4 its peak is at y = 8 and there is little room left for a larger one.
          float w = 56 + lv * 16.0f, h = 70 + lv * 18.0f;
          c.Fill(Ellipse(80, 150, 72, 8), Rgb(0x000000, 0.18f));
          House(c, 80 - w / 2, 150 - h, w, h, wall, roof);
          // From level 3 a chimney is added. It starts slightly above the roof's peak, at y = 0.9
          // for level 4, just inside the canvas.
          if (lv >= 3) c.Fill(RoundRect(80 + w * 0.2f, 150 - h * 1.05f, 80 + w * 0.32f, 150 - h * 0.75f, 2), Shade(roof, 0.6f));
          for (int k = 0; k < lv; ++k) c.Fill(Star(20 + k * 20.0f, 16, 9, 4), Rgb(0xffd23f));
        });
      }
    add("home", g + "home/cityicon" + std::to_string(home), 200, 140, [home](Canvas& c) {
      c.Outlined(RoundRect(4, 4, 196, 136, 20), Hue(home * 11, 0.35f, 0.95f), 3, Rgb(0x555555));
      // The middle house stands 14 pixels lower than its neighbours, which gives the row some
      // depth.
      for (int k = 0; k < 3; ++k)
        House(c, 24 + k * 54.0f, 40 + (k % 2) * 14.0f, 44, 70, Rgb(0xf4e3c1), Hue(home * 7 + k));
    });
  }
  // Passing cars by the heading of their route (whole degrees, every 45) and four colours.
  for (int angle = 0; angle < 360; angle += 45)
    for (int k = 0; k < 4; ++k) {
      std::string path = g + "home/car" + std::to_string(angle) + "_" + std::to_string(k);
      add("home", path, 72, 72, [angle, k](Canvas& c) {
        // The upright car is drawn on its own canvas because the loop below reads from it while
        // writing to c; turning it in place would read pixels already changed.
        Canvas car(72, 72);
        CarTop(car, 24, 6, 24, 60, Hue(k * 5 + 2));
        // Turn the picture by sampling it backwards (nearest; the car is small and flat-coloured).
        float a = angle * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        // Goes over the target pixels and looks up the source of each, so the turned picture has
        // no holes.
        for (int y = 0; y < 72; ++y)
          for (int x = 0; x < 72; ++x) {
            // Offsets from the centre, turned back by the angle. At 90 degrees, target (65, 35)
            // has dx = 29.5 and dy = -0.5 and reads source (35, 6), the car's nose: 0 points up,
            // 90 points right.
            float dx = x + 0.5f - 36, dy = y + 0.5f - 36;
            // floor matters here: a plain cast would turn -0.5 into 0 and let a point outside the
            // picture pass the check below.
            int sx = static_cast<int>(std::floor(36 + dx * ca + dy * sa));
            int sy = static_cast<int>(std::floor(36 - dx * sa + dy * ca));
            // On diagonal headings the corners map outside the source, by up to about 14 pixels at
            // 45 degrees, and Canvas::at does not check its arguments.
            if (sx < 0 || sy < 0 || sx >= 72 || sy >= 72) continue;
            Color px = car.at(sx, sy);
            if (px.a <= 0) continue;
            // Put blends with the pixel's own alpha, so the car's soft edges survive the turn.
            c.Put(x, y, px);
          }
      });
    }
  add("home", g + "home/ground2", 320, 200, [](Canvas& c) {
    c.Outlined(RoundRect(6, 6, 314, 194, 40), Rgb(0x9be15d), 4, Rgb(0x4a8a2a));
    c.Fill(RoundRect(30, 90, 290, 110, 10), Rgb(0xd9c7a0));
  });

  add("settlement", "eff/settlement/coin", 128, 128, [](Canvas& c) { Coin(c, 64, 64, 52); });
  return v;
}

}  // namespace atlas

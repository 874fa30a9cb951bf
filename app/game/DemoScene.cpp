/*
 * Assembles a fixed parking-lot level out of primitive meshes, with no map or model files. Build
 * makes the light and a board node, lays the ground, roads and scenery on it, fills a tiles node
 * with cars and obstacles, then places the camera and, if asked, the bar. Pieces share one
 * occupancy grid while they are placed, so no two claim the same cell. Scenery and the big lot
 * draw from generators with fixed seeds, so adding, dropping or reordering a draw shifts
 * everything placed after it. OptionsForKey only picks the sizes that Build then takes.
 */
#include "app/game/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Lighting.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/model/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace unpark {
namespace {

// Takes 0xRRGGBB and scales each byte to 0..1 with alpha 1: 0xE8524A becomes about 0.91, 0.32,
// 0.29.
Color Hex(unsigned rgb) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, 1};
}

// Adds a child node holding one renderer. The position is relative to the parent, so moving a
// piece's root moves all its parts. Flat ground passes false for the shadow; standing parts keep
// the default.
Node* Mesh(Node* parent, const std::string& name, PrimitiveKind kind, Vec3 pos, Vec3 size, Color color,
           Vec3 rot = {}, bool shadow = true) {
  Node* n = Node::Create(name, parent);
  n->localPosition = pos;
  n->SetLocalEulerAngles(rot);
  auto* mr = n->AddComponent<MeshRenderer>();
  mr->kind = kind;
  mr->size = size;
  mr->color = color;
  mr->castShadow = shadow;
  return n;
}

// BuildPieces cycles through these with % 8, so that number has to change along with the length of
// this list.
const unsigned kCarColors[] = {0xE8524A, 0x4A90E8, 0xF5C842, 0x56C46A, 0xF28C38, 0x9B6BE0, 0x3FC1C9, 0xF27BB5};

// A low-poly car: body, glass cabin, a roof in the body colour, wheels and lights. Footprint w × h
// cells at heading 0 (its front towards +z).
Node* MakeCar(Node* parent, const std::string& name, float w, float h, Color paint) {
  // The outer node takes the cell position and heading; the visible parts hang under the inner
  // one, and the top marker sits beside it.
  Node* car = Node::Create(name, parent);
  Node* body = Node::Create("car", car);
  // The body is smaller than its footprint so that neighbours don't touch: a 2 × 3 car is 1.68
  // wide and 2.7 long, which leaves 0.16 free on each side and 0.15 at each end.
  float bw = w * 0.84f, bl = h * 0.9f;
  Color dark = Hex(0x2B2F3A), glass = Hex(0x3A4A5E);
  // The gain and offset can pass 1, hence the clamp: a red of 0.91 would come out at about 1.02.
  Color lighter{std::min(1.0f, paint.r * 1.08f + 0.04f), std::min(1.0f, paint.g * 1.08f + 0.04f),
                std::min(1.0f, paint.b * 1.08f + 0.04f)};
  Mesh(body, "body", PrimitiveKind::Box, {0, 0.36f, 0}, {bw, 0.42f, bl}, paint);
  Mesh(body, "bumper", PrimitiveKind::Box, {0, 0.22f, 0}, {bw + 0.04f, 0.16f, bl + 0.06f}, dark);
  // Long cars give the cabin a smaller share, so it grows slowly with length: 1.35 for a 3-cell
  // car, 1.51 for a 4-cell one.
  float cabinL = bl * (h >= 4 ? 0.42f : 0.5f);
  // Negative z is the rear, so the cabin sits slightly behind the middle.
  float cabinZ = -bl * 0.06f;
  Mesh(body, "cabin", PrimitiveKind::Box, {0, 0.73f, cabinZ}, {bw * 0.8f, 0.34f, cabinL}, glass);
  Mesh(body, "roof", PrimitiveKind::Box, {0, 0.92f, cabinZ}, {bw * 0.76f, 0.06f, cabinL * 0.9f}, lighter);
  float wx = bw * 0.5f, wz = bl * 0.32f;
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the side and bit 1 the end, so 0 to 3 visit the four corners once each.
    float sx = (i & 1) ? 1.0f : -1.0f, sz = (i & 2) ? 1.0f : -1.0f;
    // The quarter turn about z lays the cylinder on its side with its axle along x. The centre
    // height of 0.2 is half the 0.4 diameter, so the wheel just touches the ground.
    Mesh(body, "wheel", PrimitiveKind::Cylinder, {sx * wx, 0.2f, sz * wz}, {0.4f, 0.16f, 0.4f}, dark, {0, 0, 90});
  }
  Mesh(body, "lightL", PrimitiveKind::Box, {-bw * 0.32f, 0.42f, bl * 0.5f}, {0.2f, 0.1f, 0.04f}, Hex(0xFFF3B0));
  Mesh(body, "lightR", PrimitiveKind::Box, {bw * 0.32f, 0.42f, bl * 0.5f}, {0.2f, 0.1f, 0.04f}, Hex(0xFFF3B0));
  Node* top = Node::Create("top", car);
  // An empty marker node above the roof, whose upper face is at 0.95.
  top->localPosition = {0, 1.2f, 0};
  return car;
}

// Tracks which cells are taken. The cells are stored row by row, 0 meaning free, and the creator
// must size the list to W × H. Column 0 is at the left and row 0 at the far edge, so rows grow
// towards negative z.
struct Grid {
  int W, H;
  std::vector<int> used;
  // Gives the centre of a block of cells with the lot centred on the origin. On a 6 × 8 lot, a 2 ×
  // 3 block at column 0, row 0 has x = 0 + 1 - 3 = -2 and z = 4 - 0 - 1.5 = 2.5.
  Vec3 CellsCentre(int c, int r, int w, int h) const {
    return {float(c) + float(w) * 0.5f - float(W) * 0.5f, 0, float(H) * 0.5f - float(r) - float(h) * 0.5f};
  }
  bool Free(int c, int r, int w, int h) const {
    // The bounds test comes first because the loops below index the list without checking. Blocks
    // that stick out of the lot count as not free.
    if (c < 0 || r < 0 || c + w > W || r + h > H) return false;
    for (int y = r; y < r + h; ++y)
      for (int x = c; x < c + w; ++x)
        if (used[size_t(y * W + x)]) return false;
    return true;
  }
  // Checks nothing itself: call it only after Free has accepted the same block.
  void Take(int c, int r, int w, int h) {
    for (int y = r; y < r + h; ++y)
      for (int x = c; x < c + w; ++x) used[size_t(y * W + x)] = 1;
  }
};

// Heading 0/180 keeps the footprint; 90/270 swaps it.
struct Placement {
  // Here w and h are the cells covered after turning, not the model's own size.
  int c, r, w, h, heading;
};

// Draws the ground as nearly flat layers a few thousandths apart in height, so that overlapping
// quads don't flicker: pavement at 0.001, road at 0.002, park lines at 0.004, dashes at 0.006. A
// new layer needs a height of its own wherever it overlaps another.
void BuildLot(Node* board, int W, int H) {
  const float fw = float(W), fh = float(H);
  Color asphalt = Hex(0x9AA3B0), line = Hex(0xF6F6F0), curb = Hex(0xE6E2D6), road = Hex(0x5F6775);
  Color grass = Hex(0x8FCF6B), grassDark = Hex(0x7BBE5C);
  Mesh(board, "grass", PrimitiveKind::Quad, {0, -0.02f, 0}, {400, 0, 400}, grass, {}, false);
  Node* plane = Mesh(board, "parkplane", PrimitiveKind::Box, {0, -0.05f, 0}, {fw + 0.3f, 0.1f, fh + 0.3f}, asphalt,
                     {}, false);
  (void)plane;
  Mesh(board, "pavement", PrimitiveKind::Quad, {0, 0.001f, 0}, {fw + 0.8f, 0, fh + 0.8f}, Hex(0xCDD1D8), {}, false);
  // Park lines along the top and bottom rows, as in the game's lots.
  Node* lines = Node::Create("parklines", board);
  // Lines go only between columns, not on the outer edges: six columns get five lines, at x from
  // -2 to 2.
  for (int c = 1; c < W; ++c) {
    float x = float(c) - fw * 0.5f;
    // Centred one cell in from the edge and 1.7 long, so each line runs from 0.15 to 1.85 inside
    // the lot.
    Mesh(lines, "parkline", PrimitiveKind::Quad, {x, 0.004f, fh * 0.5f - 1.0f}, {0.07f, 0, 1.7f}, line, {}, false);
    // Shorter lots get the far row of lines only.
    if (H > 7)
      Mesh(lines, "parkline", PrimitiveKind::Quad, {x, 0.004f, -fh * 0.5f + 1.0f}, {0.07f, 0, 1.7f}, line, {}, false);
  }
  // The road ring: a band two cells wide round the lot, a dashed centre line, curbs on both sides.
  Node* roads = Node::Create("roads", board);
  const float rw = 2.2f, off = 0.35f;
  // ox and oz are the centre lines of the bands. For 6 × 8 they are 4.45 and 5.45, and the lengths
  // are 11.1 and 13.1. Each band runs to the ring's outer edge, so the bands overlap at the
  // corners and fill them.
  float ox = fw * 0.5f + off + rw * 0.5f, oz = fh * 0.5f + off + rw * 0.5f;
  float lenX = fw + 2 * (off + rw), lenZ = fh + 2 * (off + rw);
  Mesh(roads, "road", PrimitiveKind::Quad, {0, 0.002f, oz}, {lenX, 0, rw}, road, {}, false);
  Mesh(roads, "road", PrimitiveKind::Quad, {0, 0.002f, -oz}, {lenX, 0, rw}, road, {}, false);
  Mesh(roads, "road", PrimitiveKind::Quad, {ox, 0.002f, 0}, {rw, 0, lenZ}, road, {}, false);
  Mesh(roads, "road", PrimitiveKind::Quad, {-ox, 0.002f, 0}, {rw, 0, lenZ}, road, {}, false);
  // Dashes start 0.8 in from the ring's outer edge and repeat every 1.2: a length of 11.1 gives
  // nine, from x = -4.75 to 4.85.
  for (float x = -lenX * 0.5f + 0.8f; x < lenX * 0.5f - 0.5f; x += 1.2f) {
    Mesh(roads, "dash", PrimitiveKind::Quad, {x, 0.006f, oz}, {0.55f, 0, 0.08f}, line, {}, false);
    Mesh(roads, "dash", PrimitiveKind::Quad, {x, 0.006f, -oz}, {0.55f, 0, 0.08f}, line, {}, false);
  }
  for (float z = -lenZ * 0.5f + 0.8f; z < lenZ * 0.5f - 0.5f; z += 1.2f) {
    Mesh(roads, "dash", PrimitiveKind::Quad, {ox, 0.006f, z}, {0.08f, 0, 0.55f}, line, {}, false);
    Mesh(roads, "dash", PrimitiveKind::Quad, {-ox, 0.006f, z}, {0.08f, 0, 0.55f}, line, {}, false);
  }
  // The inner curb stands in the 0.35 strip between the lot and the road.
  float cx = fw * 0.5f + 0.2f, cz = fh * 0.5f + 0.2f;
  Mesh(roads, "curb", PrimitiveKind::Box, {0, 0.05f, cz}, {fw + 0.5f, 0.1f, 0.12f}, curb);
  Mesh(roads, "curb", PrimitiveKind::Box, {cx, 0.05f, 0}, {0.12f, 0.1f, fh + 0.5f}, curb);
  Mesh(roads, "curb", PrimitiveKind::Box, {-cx, 0.05f, 0}, {0.12f, 0.1f, fh + 0.5f}, curb);
  // The near side is open between the exit and the corner, where the gate pole stands.
  Mesh(roads, "curb", PrimitiveKind::Box, {0, 0.05f, -cz}, {fw + 0.5f, 0.1f, 0.12f}, curb);
  // The outer curb's centre line lies 0.15 beyond the road's outer edge.
  float ex = ox + rw * 0.5f + 0.15f, ez = oz + rw * 0.5f + 0.15f;
  Mesh(roads, "curb", PrimitiveKind::Box, {0, 0.06f, ez}, {lenX + 0.3f, 0.12f, 0.14f}, curb);
  Mesh(roads, "curb", PrimitiveKind::Box, {ex, 0.06f, 0}, {0.14f, 0.12f, lenZ + 0.3f}, curb);
  Mesh(roads, "curb", PrimitiveKind::Box, {-ex, 0.06f, 0}, {0.14f, 0.12f, lenZ + 0.3f}, curb);
  // The near outer curb stops short of the exit road: on a lot six wide it ends at x = 1.56, and
  // the exit begins at 1.57.
  Mesh(roads, "curb", PrimitiveKind::Box, {ox * 0.35f - lenX * 0.25f, 0.06f, -ez}, {lenX * 0.5f, 0.12f, 0.14f}, curb);
  // Exit road leaving the ring towards the viewer, and the gate pole across it.
  Mesh(roads, "exit", PrimitiveKind::Quad, {ox * 0.6f, 0.001f, -oz - 6}, {rw, 0, 10}, road, {}, false);
  Node* gate = Node::Create("gatepole", roads);
  // The post stands 0.3 to the right of the exit road and just beyond the outer curb; the bar
  // reaches left from it.
  gate->localPosition = {ox * 0.6f + rw * 0.5f + 0.3f, 0, -ez - 0.2f};
  Mesh(gate, "post", PrimitiveKind::Box, {0, 0.45f, 0}, {0.3f, 0.9f, 0.3f}, Hex(0xF2F2F2));
  Mesh(gate, "cap", PrimitiveKind::Box, {0, 0.95f, 0}, {0.36f, 0.12f, 0.36f}, Hex(0xE8524A));
  // Five pieces of 0.44 add up to 2.2, the road's width, in alternating red and white. A change of
  // rw needs a change here too.
  for (int i = 0; i < 5; ++i)
    Mesh(gate, "bar", PrimitiveKind::Box, {-0.35f - 0.44f * float(i), 0.8f, 0}, {0.44f, 0.1f, 0.1f},
         Hex(i % 2 ? 0xF2F2F2 : 0xE8524A));
  // Scenery: trees and bushes round the ring.
  Node* scen = Node::Create("scenerys", board);
  // Starting from the same seed each time repeats the same scenery for a given lot size. The
  // unsigned arithmetic wraps round by design.
  unsigned seed = 12345;
  auto rnd = [&]() {
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) & 0xFFFF) / 65535.0f;
  };
  float sx = ex + 1.2f, sz = ez + 1.2f;
  // This counts attempts, not trees: 6 × 8 gives 21, and those that land on the exit are dropped
  // without a replacement.
  int trees = int((lenX + lenZ) * 0.9f);
  for (int i = 0; i < trees; ++i) {
    float t = rnd();
    // rnd can return exactly 1, which makes side 4; the final else below takes it together with
    // side 3.
    int side = int(rnd() * 4);
    float depth = 0.4f + rnd() * 3.0f;
    Vec3 p;
    if (side == 0) p = {(t - 0.5f) * (2 * sx + 4), 0, sz + depth};
    else if (side == 1) p = {(t - 0.5f) * (2 * sx + 4), 0, -sz - depth};
    else if (side == 2) p = {sx + depth, 0, (t - 0.5f) * (2 * sz)};
    else p = {-sx - depth, 0, (t - 0.5f) * (2 * sz)};
    // rw is twice the exit's half width, so this leaves 1.1 clear on both sides of the road.
    if (side == 1 && std::fabs(p.x - ox * 0.6f) < rw) continue;  // keep the exit clear
    Node* tree = Node::Create("tree", scen);
    tree->localPosition = p;
    // Every size and height in the tree is multiplied by s, which keeps the trunk's foot on the
    // ground at any scale from 0.8 to 1.4.
    float s = 0.8f + rnd() * 0.6f;
    Mesh(tree, "trunk", PrimitiveKind::Cylinder, {0, 0.35f * s, 0}, {0.22f * s, 0.7f * s, 0.22f * s}, Hex(0x9C6B45));
    // A cone uses one draw and a sphere two, so the shape chosen here also affects where the
    // following trees land.
    if (rnd() < 0.5f) {
      Mesh(tree, "crown", PrimitiveKind::Cone, {0, 1.3f * s, 0}, {1.2f * s, 1.5f * s, 1.2f * s}, Hex(0x4FA65A));
    } else {
      Mesh(tree, "crown", PrimitiveKind::Sphere, {0, 1.15f * s, 0}, {1.2f * s, 1.1f * s, 1.2f * s},
           rnd() < 0.5f ? Hex(0x62B957) : grassDark);
    }
  }
}

// Fills the lot by hand when small and at random when big. Each helper below asks the grid for its
// cells, takes them and only then creates nodes; if the cells are taken or outside the lot, it
// does nothing.
void BuildPieces(Node* tiles, int W, int H, bool big) {
  Grid g{W, H, std::vector<int>(size_t(W * H), 0)};
  int carIndex = 0;
  // carIndex moves on only after a success, so names and colours run on without gaps however many
  // attempts fail.
  auto addCar = [&](const Placement& p, int footW, int footH) {
    if (!g.Free(p.c, p.r, p.w, p.h)) return false;
    g.Take(p.c, p.r, p.w, p.h);
    Color paint = Hex(kCarColors[carIndex % 8]);
    Node* car = MakeCar(tiles, "car_" + std::to_string(carIndex), float(footW), float(footH), paint);
    car->localPosition = g.CellsCentre(p.c, p.r, p.w, p.h);
    car->SetLocalEulerAngles({0, float(p.heading), 0});
    ++carIndex;
    return true;
  };
  // Turns a model size and heading into the cells covered. A 2 × 3 car at heading 90 claims 3 × 2
  // cells, but the model is still built as 2 × 3, because the node's rotation turns it.
  auto place = [&](int footW, int footH, int c, int r, int heading) {
    bool turned = heading == 90 || heading == 270;
    return addCar({c, r, turned ? footH : footW, turned ? footW : footH, heading}, footW, footH);
  };
  Color barrier = Hex(0xF2B33D), stripe = Hex(0x2B2F3A), box = Hex(0xC98E55), pillar = Hex(0xE8524A);
  auto addBarrier = [&](int c, int r) {
    if (!g.Free(c, r, 1, 1)) return;
    g.Take(c, r, 1, 1);
    Node* b = Node::Create("barrier", tiles);
    b->localPosition = g.CellsCentre(c, r, 1, 1);
    Mesh(b, "base", PrimitiveKind::Box, {0, 0.25f, 0}, {0.8f, 0.5f, 0.8f}, barrier);
    // Slightly wider than the base, so the band shows on the outside instead of sharing its faces.
    Mesh(b, "band", PrimitiveKind::Box, {0, 0.36f, 0}, {0.82f, 0.1f, 0.82f}, stripe);
  };
  auto addBox = [&](int c, int r, bool two) {
    if (!g.Free(c, r, 1, 1)) return;
    g.Take(c, r, 1, 1);
    Node* b = Node::Create("box1", tiles);
    b->localPosition = g.CellsCentre(c, r, 1, 1);
    Mesh(b, "box", PrimitiveKind::Box, {0, 0.35f, 0}, {0.7f, 0.7f, 0.7f}, box, {0, 12, 0});
    Mesh(b, "tape", PrimitiveKind::Box, {0, 0.7f, 0}, {0.72f, 0.02f, 0.16f}, Hex(0xF0DDB5), {0, 12, 0});
    // The upper box has its underside at 0.72, just over the tape, and is turned the other way so
    // that the stack looks hand-piled.
    if (two) Mesh(b, "box", PrimitiveKind::Box, {0, 1.05f, 0}, {0.66f, 0.66f, 0.66f}, box, {0, -8, 0});
  };
  auto addPosts = [&](int c, int r) {
    if (!g.Free(c, r, 2, 1)) return;
    g.Take(c, r, 2, 1);
    Node* b = Node::Create("barrier15", tiles);
    b->localPosition = g.CellsCentre(c, r, 2, 1);
    // The node is centred on the pair of cells, so offsets of -0.5 and 0.5 put a post in the
    // middle of each.
    for (int i = 0; i < 2; ++i) {
      Mesh(b, "model" + std::to_string(i), PrimitiveKind::Cylinder, {-0.5f + float(i), 0.3f, 0},
           {0.3f, 0.6f, 0.3f}, pillar);
      Mesh(b, "ring", PrimitiveKind::Cylinder, {-0.5f + float(i), 0.45f, 0}, {0.32f, 0.08f, 0.32f}, Hex(0xF2F2F2));
    }
  };
  auto addRole = [&](int c, int r) {
    if (!g.Free(c, r, 1, 1)) return;
    g.Take(c, r, 1, 1);
    Node* b = Node::Create("role", tiles);
    b->localPosition = g.CellsCentre(c, r, 1, 1);
    Mesh(b, "body", PrimitiveKind::Capsule, {0, 0.45f, 0}, {0.34f, 0.7f, 0.28f}, Hex(0x4A6FD8));
    Mesh(b, "head", PrimitiveKind::Sphere, {0, 0.98f, 0}, {0.3f, 0.3f, 0.3f}, Hex(0xF4C9A0));
    Node* top = Node::Create("top", b);
    top->localPosition = {0, 1.3f, 0};
  };
  auto addJet = [&](int c, int r) {
    if (!g.Free(c, r, 2, 2)) return;
    g.Take(c, r, 2, 2);
    Node* b = Node::Create("barrier12", tiles);
    b->localPosition = g.CellsCentre(c, r, 2, 2);
    Mesh(b, "cover", PrimitiveKind::Cylinder, {0, 0.04f, 0}, {1.5f, 0.08f, 1.5f}, Hex(0x6E7A8A));
    Mesh(b, "water", PrimitiveKind::Cylinder, {0, 0.09f, 0}, {1.1f, 0.04f, 1.1f}, Hex(0x58B7F0));
  };
  // This layout is worked out for 6 × 8, where all the pieces fit. The turned car at column 0, row
  // 4 covers columns 0 to 2, for instance, so the one at column 3, row 5 fits beside it. Moving
  // one piece can make a later one vanish silently.
  if (!big) {
    place(2, 3, 0, 0, 0);
    place(2, 2, 2, 0, 90);
    place(2, 4, 4, 0, 180);
    place(2, 3, 0, 4, 90);
    place(2, 2, 2, 2, 0);
    place(2, 2, 0, 6, 270);
    place(2, 3, 3, 5, 90);
    addBarrier(2, 7);
    addBox(5, 4, false);
    addRole(4, 4);
    return;
  }
  // A dense big lot: the rescue car in the middle, rows of cars, and the other pieces between.
  place(3, 5, 8, 7, 0);
  // These go in before the random fill, while their cells are still free.
  addJet(4, 9);
  addPosts(13, 3);
  unsigned seed = 777;
  auto rnd = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    // Drops the low bits, which repeat quickly in this kind of generator, and returns 0 to n - 1.
    // n must be above zero.
    return int((seed >> 10) % unsigned(n));
  };
  const int sizes[3][2] = {{2, 2}, {2, 3}, {2, 4}};
  // Stops at 58 cars, the middle one included, or after 600 attempts, since a crowded lot rejects
  // more and more of them.
  for (int attempt = 0; attempt < 600 && carIndex < 58; ++attempt) {
    int s = rnd(3);
    int heading = rnd(4) * 90;
    place(sizes[s][0], sizes[s][1], rnd(W), rnd(H), heading);
  }
  // Makes 200 attempts at filling the gaps with small pieces; those that hit a taken cell add
  // nothing.
  for (int i = 0; i < 200; ++i) {
    int kind = rnd(4), c = rnd(W), r = rnd(H);
    // Kinds 0 and 3 both give barriers, so these are tried about twice as often as boxes or
    // pedestrians. The draw for a second box is made even when the cell turns out to be taken.
    if (kind == 0) addBarrier(c, r);
    else if (kind == 1) addBox(c, r, rnd(2) == 0);
    else if (kind == 2) addRole(c, r);
    else addBarrier(c, r);
  }
}

// The texts and progress values are fixed sample content; nothing here updates them. The lot width
// only selects the title.
void BuildBar(int W) {
  Node* canvas = Canvas::Create("uicanvas", 10);
  Node* bar = Node::Create("top", canvas);
  auto* rt = bar->AddComponent<RectTransform>();
  // The anchors span the canvas's top edge, so the -60 below is relative to its width and leaves
  // 30 on each side, while 150 is the bar's real height.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {-60, 150};
  rt->SetAnchoredPosition({0, -50});
  auto* img = bar->AddComponent<UIImage>();
  img->sprite = "gameres/common/topbar";
  img->color = {1, 1, 1, 0.88f};
  auto text = [&](Node* parent, const std::string& name, const std::string& s, Vec2 anchor, Vec2 pos, float size,
                  bool bold, TextAlign align, Color c) {
    Node* n = Node::Create(name, parent);
    auto* r = n->AddComponent<RectTransform>();
    // With both anchors on one point the size is absolute: each text gets a 420 × 90 box, whatever
    // its parent's size.
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = {420, 90};
    r->SetAnchoredPosition(pos);
    auto* t = n->AddComponent<UIText>();
    t->text = s;
    t->fontSize = size;
    t->bold = bold;
    t->align = align;
    t->color = c;
    return n;
  };
  Color ink = Hex(0x34405A);
  // A lot six wide shows level 7, any other width level 120.
  text(bar, "lvtxt", "Level " + std::to_string(W == 6 ? 7 : 120), {0.5f, 0.5f}, {0, 12}, 58, true, TextAlign::Center,
       ink);
  text(bar, "steptxt", "Moves 12", {0, 0.5f}, {250, 0}, 44, false, TextAlign::Left, ink);
  // Star progress under the title.
  Node* track = Node::Create("starbar", bar);
  auto* tr = track->AddComponent<RectTransform>();
  tr->anchorMin = tr->anchorMax = {0.5f, 0};
  tr->sizeDelta = {360, 22};
  tr->SetAnchoredPosition({0, 26});
  track->AddComponent<UIImage>()->color = Hex(0xD9DEE8);
  Node* fill = Node::Create("fill", track);
  // The fill covers the whole track, and its amount cuts it to 65 percent from one side.
  fill->AddComponent<RectTransform>()->Stretch();
  auto* f = fill->AddComponent<UIFillImage>();
  f->color = Hex(0xF5B83D);
  f->method = FillMethod::Horizontal;
  f->amount = 0.65f;
  // The timer ring at the right.
  Node* ring = Node::Create("timer", bar);
  auto* rr = ring->AddComponent<RectTransform>();
  rr->anchorMin = rr->anchorMax = {1, 0.5f};
  rr->sizeDelta = {100, 100};
  rr->SetAnchoredPosition({-90, 0});
  auto* rf = ring->AddComponent<UIFillImage>();
  rf->sprite = "gameres/common/ring";
  rf->color = Hex(0x56C46A);
  rf->method = FillMethod::Radial360;
  rf->origin = 2;
  rf->amount = 0.7f;
  // Two round buttons at the bottom.
  const char* names[2] = {"hintBtn", "resetBtn"};
  const unsigned colors[2] = {0xF5B83D, 0x4A90E8};
  for (int i = 0; i < 2; ++i) {
    Node* b = Node::Create(names[i], canvas);
    auto* br = b->AddComponent<RectTransform>();
    // The first button is anchored bottom left and the second bottom right, with mirrored offsets.
    br->anchorMin = br->anchorMax = {i == 0 ? 0.0f : 1.0f, 0};
    br->sizeDelta = {170, 170};
    br->SetAnchoredPosition({i == 0 ? 150.0f : -150.0f, 150});
    auto* bi = b->AddComponent<UIImage>();
    bi->sprite = std::string("gameres/game/") + names[i];
    bi->color = Hex(colors[i]);
    text(b, "txt", i == 0 ? "Hint" : "Reset", {0.5f, 0.5f}, {0, 0}, 40, true, TextAlign::Center, Hex(0xFFFFFF));
  }
}

}  // namespace

// Works on a local copy and writes to out only for a known key, so a caller's options survive a
// false return. An empty key means the small lot.
bool DemoScene::OptionsForKey(const std::string& key, DemoSceneOptions* out) {
  DemoSceneOptions o;
  if (key == "demo" || key.empty()) {
  } else if (key == "demo-big") {
    o.width = o.height = 20;
  } else {
    return false;
  }
  *out = o;
  return true;
}

void DemoScene::PlaceCamera(int cameraType, int W, int H) {
  Node* camNode = Scenes::FindActiveByName("Main Camera");
  // Reuses the scene's camera when there is one, so calling this again moves that camera instead
  // of adding another. A node found by this name must already carry a Camera.
  if (!camNode) {
    camNode = Node::Create("Main Camera");
    camNode->AddComponent<Camera>();
  }
  Camera* cam = camNode->GetComponent<Camera>();
  Camera::SetMain(cam);
  cam->farClip = 1500;
  RenderSettings& rs = RenderSettings::Get();
  // At least 1, so the divisions below hold even when the screen reports a zero size.
  const float sw = float(std::max(1, Screen::width())), sh = float(std::max(1, Screen::height()));
  if (cameraType == 1) {
    // How much taller the screen is than 16:9. At 720 × 1280 it is 0, so a lot six wide puts the
    // camera at 3.9 × 12 = 46.8; at 1080 × 2400 it is about 0.44, and the height grows to about
    // 59.6.
    float q = sh / sw - 1.7777778f;
    cam->fieldOfView = 26;  // the angled view's lens; the top-down placement keeps it
    camNode->SetLocalEulerAngles({90, 0, 0});
    camNode->localPosition = {0, (2.4f * q + 3.9f) * float(W + 6), 0};
    rs.shadowDistance = camNode->localPosition.y * 1.5f;
    return;
  }
  // Both demo lots count as near, since 20 × 20 is 400 cells.
  bool near = W * H < 405;
  Vec3 base = near ? Vec3{7.6f, 33, -22.5f} : Vec3{14.5f, 230, -150};
  cam->fieldOfView = near ? 26.0f : 30.0f;
  camNode->SetLocalEulerAngles(near ? Vec3{54.27f, -19.12f, 2.07f} : Vec3{57.018f, -6.154f, 2.781f});
  camNode->localPosition = base;
  // The lens, angles and starting position must be set before this, because the projection depends
  // on them. Two opposite corners of the lot are projected to see how much of the screen's width
  // they span.
  Vec3 a = cam->WorldToScreenPoint({float(W) * 0.5f, 0, float(H) * 0.5f});
  Vec3 b = cam->WorldToScreenPoint({-float(W) * 0.5f, 0, -float(H) * 0.5f});
  float k = std::fabs(a.x - b.x) / sw;
  // Near lots get a wider margin and never come closer than 1.3 times the base: a span of 0.9
  // gives 1.15 and is raised to 1.3, while 1.5 gives 1.75.
  k = near ? std::max(k + 0.25f, 1.3f) : k + 0.04f;
  k = std::round(k * 100) / 100;
  // Scaling the whole position moves the camera along its line from the lot's centre, so the
  // viewing angle stays the same. Shadows reach further in proportion: 91 for a near lot at 1.3.
  camNode->localPosition = base * k;
  rs.shadowDistance = std::round(k * (near ? 70.0f : 360.0f) * 100) / 100;
}

// Adds to the active scene and removes nothing, so a second call builds a second level over the
// first.
void DemoScene::Build(const DemoSceneOptions& o) {
  Node* light = Node::Create("Directional Light");
  light->AddComponent<DirectionalLight>();
  light->SetLocalEulerAngles({116, 59, 372});
  Node* board = Node::Create("board");
  BuildLot(board, o.width, o.height);
  Node* tiles = Node::Create("tiles", board);
  // The 48 cells of the small lot select the fixed layout, the 400 of the big one the random fill.
  BuildPieces(tiles, o.width, o.height, o.width * o.height > 100);
  PlaceCamera(o.cameraType, o.width, o.height);
  if (o.ui) BuildBar(o.width);
}

}  // namespace unpark

/*
 * Checks the geometry a board piece reports: grid footprint, collider rectangle, outer sides and,
 * for posts, whether one blocks at each step of its cycle. Make builds a node, adds a Tile, runs
 * Init and then places it, and the tests query the result. Rectangles lie on the ground plane, so
 * a rectangle's y is the world z.
 */
#include <gtest/gtest.h>

#include "board/Tile.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class TileTest : public test::WorldTest {
 protected:
  // The posts and their Bone children are attached before Init, so the piece is complete when Init
  // runs. The sixth character of the name picks the side: model0 stands at x -0.5, model1 at 0.5.
  Tile* Make(EmTType t, float heading, Vec3 pos) {
    Node* n = Node::Create("piece");
    if (t == EmTType::PILLAR) {
      for (const char* name : {"model0", "model1"}) {
        Node* post = Node::Create(name, n);
        post->localPosition = {name[5] == '0' ? -0.5f : 0.5f, 0, 0};
        Node::Create("Bone", post);
      }
    }
    Tile* tile = n->AddComponent<Tile>();
    tile->Init(t, 0, heading, 0, {});
    tile->SetPosition(pos);
    return tile;
  }
};

TEST_F(TileTest, FootprintAndColliderTurnWithTheHeading) {
  struct Case {
    EmTType t;
    float heading;
    Vec2 grid;
    float cw, ch;
  } cases[] = {
      {EmTType::CAR1, 0, {2, 3}, 2, 3},      {EmTType::CAR1, 90, {3, 2}, 3, 2},
      {EmTType::CAR3, 270, {5, 3}, 5, 3},    {EmTType::BARRIER5, 0, {1, 1}, 0.5f, 1},
      {EmTType::BARRIER5, 90, {1, 1}, 1, 0.5f}, {EmTType::ROLE0, 0, {1, 1}, 0.65f, 0.65f},
      {EmTType::COVER, 180, {2, 2}, 1.6f, 1.6f}, {EmTType::PILLAR, 90, {1, 2}, 1, 2},
      {EmTType::GATEPOLE, 0, {1, 1}, 0, 0},  {EmTType::BARRIER11, 0, {1, 1}, 0, 0},
  };
  for (const auto& c : cases) {
    Tile* t = Make(c.t, c.heading, {1, 0, 2});
    EXPECT_EQ(t->GetGridSize(), c.grid) << EmTTypeName(c.t) << " " << c.heading;
    RectF r = t->GetRectCollider();
    EXPECT_FLOAT_EQ(r.width, c.cw) << EmTTypeName(c.t);
    EXPECT_FLOAT_EQ(r.height, c.ch) << EmTTypeName(c.t);
    EXPECT_FLOAT_EQ(r.x, 1 - c.cw / 2);
    EXPECT_FLOAT_EQ(r.y, 2 - c.ch / 2);
    // The sides come from the grid footprint, not the collider. BARRIER5 at heading 0, centred on
    // x 1, has a collider starting at 0.75, yet its left side is 0.5.
    S4Side s = t->Get4Side();
    EXPECT_FLOAT_EQ(s.top, 2 + c.grid.y / 2);
    EXPECT_FLOAT_EQ(s.left, 1 - c.grid.x / 2);
  }
}

TEST_F(TileTest, OverlapIsOpenAndPointsIncludeTheNearEdges) {
  Tile* t = Make(EmTType::BARRIER0, 0, {0, 0, 0});  // covers [-0.5, 0.5) in x and z
  EXPECT_FALSE(t->IsCollider(RectF{0.5f, -0.5f, 1, 1}));   // only touches on the right
  EXPECT_TRUE(t->IsCollider(RectF{0.49f, -0.5f, 1, 1}));
  EXPECT_TRUE(t->IsColliderPoint(-0.5f, -0.5f));
  EXPECT_FALSE(t->IsColliderPoint(0.5f, 0));
  EXPECT_FALSE(t->IsColliderPoint(0, 0.5f));
}

TEST_F(TileTest, InitCountsIdsAndPrefixesTheRouteWithTheAnchor) {
  Node* n = Node::Create("p");
  Tile* a = n->AddComponent<Tile>();
  // The heading 450 wraps to 90, and an empty route leaves rs unset instead of holding just the
  // anchor 4.
  a->Init(EmTType::BARRIER0, 4, 450, 0, {});
  EXPECT_FALSE(a->rs.has_value());
  EXPECT_EQ(a->angle, 90);
  Tile* b = Node::Create("q")->AddComponent<Tile>();
  b->Init(EmTType::ROLE0, 12, 0, 0, {14, 20});
  EXPECT_EQ(b->oid, a->oid + 1);
  ASSERT_TRUE(b->rs.has_value());
  EXPECT_EQ(*b->rs, (std::vector<int32_t>{12, 14, 20}));
}

TEST_F(TileTest, PostsCycleRedGreenYellowAndBlockOnlyWhenRaised) {
  Tile* p = Make(EmTType::PILLAR, 0, {0, 0, 0});
  p->_pillarmode0 = p->node()->FindChild("model0");
  p->_pillarmode1 = p->node()->FindChild("model1");
  RectF overPost0{-0.8f, -0.2f, 0.4f, 0.4f};
  bool blocked[4];
  for (bool& b : blocked) {
    p->PillarAnim();
    b = p->IsPillarsCollider(overPost0);
  }
  // Frozen red, red, green (down), yellow (up again).
  EXPECT_TRUE(blocked[0]);
  EXPECT_TRUE(blocked[1]);
  EXPECT_FALSE(blocked[2]);
  EXPECT_TRUE(blocked[3]);
  EXPECT_EQ(p->_pillaranimcount, 0);
  // The box covers the post at x -0.5 alone, one cell wide, and does not stretch to the post at
  // 0.5.
  S4Side s = p->GetPillars4Side();
  EXPECT_FLOAT_EQ(s.left, -1.0f);
  EXPECT_FLOAT_EQ(s.right, 0.0f);
}

}  // namespace
}  // namespace unpark

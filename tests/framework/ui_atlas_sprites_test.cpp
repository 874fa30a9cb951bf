// The renderer and the window manager see the same packed sprites.
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "framework/ui/AtlasSprites.h"
#include "framework/ui/Assets.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

class AtlasSpritesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_ = Paths::AssetsRoot();
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  }
  void TearDown() override {
    // The world is taken down while the root it worked with is still set; only then is the old
    // root put back for later tests.
    WorldTest::TearDown();
    Paths::SetAssetsRoot(saved_);
  }
  std::string saved_;
};

TEST_F(AtlasSpritesTest, PackedSpriteAnswersBothAtOnceForTheRendererAndLaterForTheWindowManager) {
  AtlasSprites sprites;
  SpriteFrame f;
  // No frame has run yet, so the renderer's query has to answer within the call.
  ASSERT_TRUE(sprites.Find("gameres/common/coins", &f));
  EXPECT_EQ(f.pagePath, "Sprite2Atlas/atlas/gameres_0.png");
  EXPECT_GT(f.width, 0);
  // Left below right, top and bottom likewise, and neither end above 1: the frame isn't empty or
  // mirrored and doesn't run past the page.
  EXPECT_LT(f.u0, f.u1);
  EXPECT_LT(f.v0, f.v1);
  EXPECT_LE(f.u1, 1.0f);
  EXPECT_LE(f.v1, 1.0f);

  ASSERT_TRUE(sprites.InAtlas("gameres/common/coins"));
  std::shared_ptr<const SpriteAsset> got;
  sprites.Load("gameres/common/coins", [&](std::shared_ptr<const SpriteAsset> s) { got = std::move(s); });
  // The window manager's answer may come later, so got is read only after these frames.
  Frames(2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->size.x, float(f.width));
  EXPECT_EQ(got->size.y, float(f.height));
}

TEST_F(AtlasSpritesTest, UnknownSpriteIsNotFound) {
  AtlasSprites sprites;
  SpriteFrame f;
  EXPECT_FALSE(sprites.Find("gameres/common/no_such_picture", &f));
  EXPECT_FALSE(sprites.InAtlas("elsewhere/picture"));
  bool called = false;
  // Not null to begin with, so the null checked at the end must have come through the callback.
  std::shared_ptr<const SpriteAsset> got = std::make_shared<SpriteAsset>();
  sprites.Load("elsewhere/picture", [&](std::shared_ptr<const SpriteAsset> s) {
    called = true;
    got = std::move(s);
  });
  // Checked without running a frame: a path outside the atlases is answered inside the call.
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
}

}  // namespace
}  // namespace unpark::test

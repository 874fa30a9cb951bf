// The atlases we ship hold every picture the game asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildInfo.h"
#include "engine/AssetPath.h"
#include "engine/Paths.h"
#include "framework/SpriteLoadTweaks.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

class ShippedAtlasTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_ = Paths::AssetsRoot();
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  }
  void TearDown() override {
    WorldTest::TearDown();
    Paths::SetAssetsRoot(saved_);
  }
  // Finds the path in an atlas and loads its frame; checks the frame lies on an existing page.
  void ExpectSprite(const std::string& path) {
    auto* t = SpriteLoadTweaks::Ins();
    std::string key, handle;
    ASSERT_TRUE(t->TryGetPathInAtlas(path, key, handle)) << path;
    const AtlasFrame* frame = nullptr;
    bool called = false;
    t->LoadSprite(key, handle, [&](const AtlasFrame* f) {
      called = true;
      frame = f;
    });
    if (!called) Frames(1);
    ASSERT_NE(frame, nullptr) << path;
    EXPECT_GT(frame->w, 0) << path;
    EXPECT_LE(frame->x + frame->w, frame->pageW) << path;
    EXPECT_LE(frame->y + frame->h, frame->pageH) << path;
    EXPECT_TRUE(AssetPath::Resolve(frame->pageFile, {})) << frame->pageFile;
  }
  std::string saved_;
};

TEST_F(ShippedAtlasTest, EveryNamedPictureIsInAnAtlas) {
  std::ifstream in(std::string(UNPARK_SOURCE_ASSETS) + "/../tests/framework/data/sprite_names.txt");
  ASSERT_TRUE(in);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ExpectSprite(line);
    ++n;
  }
  EXPECT_GT(n, 100);
  // Each atlas read at most once however many of its pictures were asked for.
  EXPECT_LE(SpriteLoadTweaks::Ins()->atlasReads, static_cast<int>(SpriteLoadTweaks::Ins()->m_ConfigAtlasDict.size()));
}

// Every skin of the skin table has its picture (the table comes with the game's config tables).
TEST_F(ShippedAtlasTest, EverySkinOfTheSkinTableHasAPicture) {
  std::ifstream in(std::string(UNPARK_SOURCE_ASSETS) + "/config/skin.csv");
  if (!in) GTEST_SKIP() << "no skin table in this tree";
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    std::string id = line.substr(0, line.find(','));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
    ExpectSprite("gameres/skin/" + id);
    ExpectSprite("gameres\\skin\\" + id);  // some screens name it with backslashes
    ++n;
  }
  EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace unpark::test

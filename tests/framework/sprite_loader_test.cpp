/*
 * Checks the way from a picture's source path to its frame in an atlas. A config under
 * Sprite2Atlas ties a source folder and a list of handle paths to an atlas; TryGetPathInAtlas
 * turns a path into a config key and a handle, and LoadSprite turns those into a frame, reading
 * the .atlas table when it is first needed and answering through a callback. One test covers the
 * config's text handling alone; the others write small files and, where an answer is deferred, run
 * a frame to receive it.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/SpriteLoadTweaks.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

using SpriteLoaderTest = AssetWorldTest;

// The name b.c is the handle path b/c with its slash replaced by the config's splitChar; a table
// entry named b/c would not match.
const char* kAtlasTable = R"({"pages": [{"file": "Sprite2Atlas/atlas/a_0.png", "w": 64, "h": 64}],
  "sprites": {"b.c": {"page": 0, "x": 2, "y": 2, "w": 10, "h": 12},
              "d":   {"page": 0, "x": 20, "y": 2, "w": 8, "h": 8}}})";

TEST(SpriteConfigTest, HandlePathsAndNamesFollowTheSourceFolderAndSplitText) {
  ConfigJson c = ConfigJson::Parse(
      R"({"_": "comment", "atlasPath": "x/a", "srcPath": "a", "splitChar": ".", "m_HandledSpritePaths": ["b/c", "d"]})",
      "a.json");
  // After parsing, the entries are in the set handledSpritePaths and the array they were read into
  // is empty, so lookups have to use the set.
  EXPECT_TRUE(c.m_HandledSpritePaths.empty());
  EXPECT_EQ(c.handledSpritePaths, (std::set<std::string>{"b/c", "d"}));
  // The source folder is cut from the front and the extension from the end: a/b/c.png becomes b/c.
  EXPECT_EQ(c.GetHandlePath("a/b/c.png"), "b/c");
  EXPECT_EQ(c.srcPath, "a/");  // the slash is added on first use
  EXPECT_EQ(c.PraseSrcFullPathToAltasName("a/b/c.png"), "b.c");
  EXPECT_EQ(c.PraseAtlasNameToSrcFullPath("b.c"), "a/b/c");
  EXPECT_EQ(c.GetHandlePath("a/v1.2/e"), "v1.2/e");  // a dot in a folder is no extension
  // Backslashes count as slashes and the extension may be missing, so this too comes down to b/c.
  EXPECT_TRUE(c.IsContainsSprite("a\\b\\c"));
  c.AddHandledPath("e");
  c.RemoveHandledPath("d");
  // The set {b/c, d} with e added and d removed must survive the round trip, so ToJson() has to
  // write the set and not the emptied array.
  ConfigJson back = ConfigJson::Parse(c.ToJson(), "again.json");
  EXPECT_EQ(back.handledSpritePaths, (std::set<std::string>{"b/c", "e"}));
}

TEST_F(SpriteLoaderTest, TwoRequestsInOneFrameShareOneAtlasRead) {
  Write("Sprite2Atlas/a.json",
        R"({"atlasPath": "Sprite2Atlas/atlas/a", "srcPath": "a", "splitChar": ".", "m_HandledSpritePaths": ["b/c", "d"]})");
  Write("Sprite2Atlas/atlas/a.atlas", kAtlasTable);
  auto* t = SpriteLoadTweaks::Ins();
  std::string key, handle;
  // The key is the srcPath as the json spells it: "a" here, "a/" in the next test.
  ASSERT_TRUE(t->TryGetPathInAtlas("a/b/c.png", key, handle));
  EXPECT_EQ(key, "a");
  EXPECT_EQ(handle, "b/c");
  // A miss clears both outputs; otherwise the a and b/c of the lookup before would still be in
  // them.
  EXPECT_FALSE(t->TryGetPathInAtlas("a/b/unlisted", key, handle));
  EXPECT_TRUE(key.empty() && handle.empty());
  EXPECT_FALSE(t->TryGetPathInAtlas("elsewhere/d", key, handle));

  std::vector<const AtlasFrame*> got;
  t->LoadSprite("a", "b/c", [&](const AtlasFrame* f) { got.push_back(f); });
  t->LoadSprite("a", "d", [&](const AtlasFrame* f) { got.push_back(f); });
  // While the atlas is unread nothing is delivered inside the calls; both requests wait for the
  // frame.
  EXPECT_TRUE(got.empty());
  Frames(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(t->atlasReads, 1);
  ASSERT_TRUE(got[0] && got[1]);
  EXPECT_EQ(got[0]->name, "b.c");
  EXPECT_EQ(got[0]->pageFile, "Sprite2Atlas/atlas/a_0.png");
  EXPECT_EQ(got[0]->w, 10);
  EXPECT_EQ(got[1]->x, 20);
  // Loaded now: answered at once, without another read.
  const AtlasFrame* again = nullptr;
  t->LoadSprite("a", "d", [&](const AtlasFrame* f) { again = f; });
  EXPECT_EQ(again, got[1]);
  EXPECT_EQ(t->atlasReads, 1);

  bool called = false;
  // An unknown key is answered with null inside the call, so the caller gets its callback without
  // a frame being run.
  t->LoadSprite("nope", "d", [&](const AtlasFrame* f) {
    called = true;
    EXPECT_EQ(f, nullptr);
  });
  EXPECT_TRUE(called);
}

TEST_F(SpriteLoaderTest, AnAtlasThatCannotBeReadYieldsNoneAndIsTriedAgain) {
  Write("Sprite2Atlas/a.json",
        R"({"atlasPath": "Sprite2Atlas/atlas/a", "srcPath": "a/", "splitChar": ".", "m_HandledSpritePaths": ["d"]})");
  // Well-formed json, but the sprite refers to page 0 while the list of pages is empty.
  Write("Sprite2Atlas/atlas/a.atlas", R"({"pages": [], "sprites": {"d": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1}}})");
  LogCapture log;
  auto* t = SpriteLoadTweaks::Ins();
  int calls = 0;
  t->LoadSprite("a/", "d", [&](const AtlasFrame* f) {
    ++calls;
    EXPECT_EQ(f, nullptr);
  });
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.HasError("a.atlas: sprites.d.page: no such page"));
  Write("Sprite2Atlas/atlas/a.atlas", kAtlasTable);
  const AtlasFrame* f = nullptr;
  // The failure is not kept as the atlas's answer: the same request reads the table again, which
  // makes atlasReads 2.
  t->LoadSprite("a/", "d", [&](const AtlasFrame* got) { f = got; });
  Frames(1);
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(t->atlasReads, 2);
}

// A bad config stops the whole reading with one line naming the file and the member, and leaves
// no config of the good files behind; once mended, the next call reads everything.
TEST_F(SpriteLoaderTest, AMalformedConfigIsReportedAndNothingIsHalfFilled) {
  // The name sorts before b_bad.json. The case with the doubled source "a" relies on this file
  // being taken first, as the error is expected against the other one.
  Write("Sprite2Atlas/a_good.json",
        R"({"atlasPath": "Sprite2Atlas/atlas/a", "srcPath": "a", "splitChar": ".", "m_HandledSpritePaths": ["d"]})");
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {R"({"atlasPath": "x", "srcPath": "b", "splitChar": ".", "m_HandledSpritePaths": [1]})",
       "b_bad.json: m_HandledSpritePaths[0]: expected a string"},
      {R"({"atlasPath": "x", "srcPath": 3, "splitChar": "."})", "b_bad.json: srcPath: expected a string"},
      {R"({"atlasPath": "x", "srcPath": "b", "splitChar": ".", "handled": []})", "b_bad.json: handled: unknown member"},
      {R"({"atlasPath": "x", "splitChar": "."})", "b_bad.json: srcPath: missing or empty"},
      {R"({"atlasPath": "x", "srcPath": "a", "splitChar": "."})", "b_bad.json: srcPath: \"a\" is also the source of"},
      {R"({"atlasPath": )", "b_bad.json: (text):"},
  };
  for (const auto& c : cases) {
    Write("Sprite2Atlas/b_bad.json", c.text);
    // Made anew for each case, so the count of errors covers this case's lines alone.
    LogCapture log;
    auto* t = SpriteLoadTweaks::Ins();
    EXPECT_FALSE(t->TryInit()) << c.expect;
    EXPECT_FALSE(t->m_IsInited);
    EXPECT_TRUE(t->m_ConfigAtlasDict.empty()) << c.expect;
    ASSERT_EQ(log.errors.size(), 1u) << c.expect;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(log.errors[0].rfind("SpriteLoadTweaks Init Error:", 0), 0u) << log.errors[0];
    EXPECT_NE(log.errors[0].find(c.expect), std::string::npos) << log.errors[0];
  }
  // The list of handled paths may be left out: this file has none and still counts as the second
  // config.
  Write("Sprite2Atlas/b_bad.json", R"({"atlasPath": "x", "srcPath": "b", "splitChar": "_"})");
  auto* t = SpriteLoadTweaks::Ins();
  EXPECT_TRUE(t->TryInit());
  EXPECT_EQ(t->m_ConfigAtlasDict.size(), 2u);
}

}  // namespace
}  // namespace unpark::test

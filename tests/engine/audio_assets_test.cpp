/*
 * Checks how a sound name becomes a file: the suffix in the name is dropped, the file is looked up
 * under the asset root, and an .ogg is taken before a .wav. The canonical names are tested as
 * plain strings, the game's own sounds against the source assets folder. The preference test
 * writes one-letter files through its fixture, as only the extension of the result matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildInfo.h"
#include "engine/AudioAssets.h"
#include "engine/Paths.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

TEST(AudioAssetsTest, CanonicalNamesDropTheSoundSuffix) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Just one suffix is removed, so a.mp3.mp3 keeps its first .mp3, and a bare .mp3 stays whole
  // because nothing would be left of it.
  const Case cases[] = {{"audio/car_run.mp3", "audio/car_run"}, {"audio/homebgm", "audio/homebgm"},
                        {"audio\\click.wav", "audio/click"},    {"audio/win.ogg", "audio/win"},
                        {"audio/a.mp3.mp3", "audio/a.mp3"},     {".mp3", ".mp3"}};
  for (const auto& c : cases) EXPECT_EQ(AudioAssets::Canonical(c.in), c.out) << c.in;
}

// Every sound the game names is shipped.
TEST(AudioAssetsTest, EverySoundTheGameNamesResolves) {
  std::string saved = Paths::AssetsRoot();
  Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  const char* names[] = {"car_collider", "car_run",  "click",      "get_item",    "out_gate_pole", "out_horn",
                         "role_collider", "slot_end", "slot_start", "win",         "get_coin",      "lv_generate",
                         "gachalose",    "gachawin", "levelcoin",  "levelitem",   "homeUpgrade"};
  for (const char* n : names) {
    auto p = AudioAssets::Resolve(std::string("audio/") + n + ".mp3");
    ASSERT_TRUE(p) << n;
    EXPECT_EQ(std::filesystem::path(*p).extension(), ".ogg") << n;
  }
  EXPECT_TRUE(AudioAssets::Resolve("audio/homebgm"));
  EXPECT_FALSE(AudioAssets::Resolve("audio/no_such_sound.mp3"));
  // A path that climbs with .. is refused, although click itself resolves above.
  EXPECT_FALSE(AudioAssets::Resolve("../assets/audio/click.mp3"));
  Paths::SetAssetsRoot(saved);
}

using AudioAssetsRootTest = AssetWorldTest;

TEST_F(AudioAssetsRootTest, OggIsPreferredThenWav) {
  Write("audio/a.wav", "w");
  Write("audio/b.wav", "w");
  Write("audio/b.ogg", "o");
  auto a = AudioAssets::Resolve("audio/a.mp3");
  auto b = AudioAssets::Resolve("audio/b.mp3");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(std::filesystem::path(*a).extension(), ".wav");
  EXPECT_EQ(std::filesystem::path(*b).extension(), ".ogg");
}

}  // namespace
}  // namespace unpark::test

#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "tests/framework/audio_fixture.h"

namespace unpark::test {
namespace {

class MusicTest : public AudioTest {
 protected:
  size_t Starts() { return dev().Calls("music").size(); }
  size_t MusicNodes() {
    Node* ui = UIBase::Ins()->node();
    size_t n = 0;
    for (int i = 0; i < ui->childCount(); ++i)
      if (ui->child(i)->name == "audio" && !ui->child(i)->destroyed()) ++n;
    return n;
  }
};

TEST_F(MusicTest, TwoCallsInARowPlayOneTrackThatDelMusicStops) {
  UIBase::PlayMusic("homebgm", "");
  UIBase::PlayMusic("other", "x");
  EXPECT_FALSE(dev().MusicPlaying());  // the track arrives later
  Frames(3);
  EXPECT_EQ(Starts(), 1u);
  EXPECT_EQ(dev().music(), "audio/homebgm");
  EXPECT_EQ(MusicNodes(), 1u);
  UIBase::DelMusic();
  EXPECT_FALSE(dev().MusicPlaying());
  Frames(1);
  EXPECT_EQ(MusicNodes(), 0u);

  // And it plays again afterwards.
  UIBase::PlayMusic();
  Frames(2);
  EXPECT_EQ(Starts(), 2u);
  EXPECT_TRUE(dev().MusicPlaying());
}

// The first load arrives after a DelMusic and a second PlayMusic: it must be dropped, or a track
// would start that no DelMusic can reach.
TEST_F(MusicTest, ALoadOvertakenByDelMusicAndAnotherPlayIsDropped) {
  UIBase::PlayMusic();
  UIBase::DelMusic();
  UIBase::PlayMusic();
  Frames(3);
  EXPECT_EQ(Starts(), 1u);
  EXPECT_EQ(MusicNodes(), 1u);
  EXPECT_EQ(LocalEvent::HandlerCount("__delmusic"), 1u);
  UIBase::DelMusic();
  EXPECT_FALSE(dev().MusicPlaying());
  EXPECT_EQ(LocalEvent::HandlerCount("__delmusic"), 0u);

  // DelMusic while loading: nothing starts at all.
  UIBase::PlayMusic();
  UIBase::DelMusic();
  Frames(3);
  EXPECT_EQ(Starts(), 1u);
  EXPECT_FALSE(dev().MusicPlaying());
}

TEST_F(MusicTest, MusicSettingOffPlaysNothing) {
  AudioSettings::Get().musicOn = [] { return false; };
  UIBase::PlayMusic();
  Frames(3);
  EXPECT_EQ(Starts(), 0u);
  EXPECT_FALSE(UIBase::Ins()->_playmusic);
}

}  // namespace
}  // namespace unpark::test

#include <cmath>
#include <limits>
#include <memory>

#include "engine/Log.h"
#include "framework/UIBase.h"
#include "tests/framework/audio_fixture.h"

namespace unpark::test {
namespace {

TEST_F(AudioTest, LoadRegistersEveryEffectAndCallsBackThroughThePollingTimer) {
  bool done = false;
  BypassAudioManager::Ins()->Load([&] { done = true; });
  EXPECT_FALSE(done);  // never at once: registration comes back through the main-thread queue
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  auto* m = BypassAudioManager::Ins();
  ASSERT_EQ(m->audioInfos.size(), 17u);
  for (const auto& [name, id] : m->audioInfos) EXPECT_GT(id, 0) << name;
  EXPECT_EQ(dev().Calls("load").size(), 17u);

  // Everything registered already: the callback comes on the next frame, and the re-registration
  // reports each name it overwrites.
  LogCapture log;
  bool again = false;
  m->Load([&] { again = true; });
  EXPECT_FALSE(again);
  Frames(1);
  EXPECT_TRUE(again);
  // The three batches come back in whatever order their workers finish.
  EXPECT_TRUE(FramesUntil([&] {
    return log.HasError("Err(handled): Audio Infos ContainsKey: homeUpgrade") &&
           log.HasError("Err(handled): Audio Infos ContainsKey: click");
  }));
}

TEST_F(AudioTest, PlaySoundRespectsTheSoundSettingAndPlaysOnce) {
  LoadEffects();
  bool soundOn = false;
  AudioSettings::Get().soundOn = [&] { return soundOn; };
  UIBase::PlaySound("click", "");
  UIBase::PlaySound("slot_start", "slot_start");
  Frames(2);
  EXPECT_TRUE(dev().Calls("play").empty());
  EXPECT_TRUE(BypassAudioManager::Ins()->_playInfos.empty());

  soundOn = true;
  UIBase::PlaySound("click", "");
  auto plays = dev().Calls("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].name, "audio/click");
  EXPECT_TRUE(plays[0].ok);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].rate, 1.0f);
}

TEST_F(AudioTest, TagsStopTheirLatestStreamForTenSeconds) {
  LoadEffects();
  auto* m = BypassAudioManager::Ins();
  UIBase::PlaySound("slot_start", "slot_start");
  int first = m->_playInfos.at("slot_start");
  UIBase::DelSoundAll("slot_start");
  auto stops = dev().Calls("stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].stream, first);
  EXPECT_FALSE(m->_playInfos.count("slot_start"));

  // After 11 s the tag is forgotten and stopping it does nothing.
  UIBase::PlaySound("slot_start", "slot_start");
  Seconds(11);
  UIBase::DelSoundAll("slot_start");
  EXPECT_EQ(dev().Calls("stop").size(), 1u);

  // A newer stream under the tag is not forgotten by the older one's timer.
  UIBase::PlaySound("gachawin", "gachawin");
  Seconds(6);
  UIBase::PlaySound("gachawin", "gachawin");
  int newer = m->_playInfos.at("gachawin");
  Seconds(5);
  UIBase::DelSoundAll("gachawin");
  stops = dev().Calls("stop");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[1].stream, newer);

  // Pause and resume reach the device only for a known tag.
  UIBase::PlaySound("car_run", "car_run7");
  m->Pause("car_run7");
  m->Pause("car_run8");
  m->Resume("car_run7");
  EXPECT_EQ(dev().Calls("pauseTag").size(), 1u);
  EXPECT_EQ(dev().Calls("resumeTag").size(), 1u);
}

TEST_F(AudioTest, AnUnregisteredEffectIsRegisteredThenPlayedWithItsTag) {
  auto* m = BypassAudioManager::Ins();
  m->PLay("slot_start", true, "slot_start");
  EXPECT_TRUE(dev().Calls("play").empty());
  ASSERT_TRUE(FramesUntil([&] { return !dev().Calls("play").empty(); }));
  auto plays = dev().Calls("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].loop);
  // A looping sound must stay stoppable.
  UIBase::DelSoundAll("slot_start");
  EXPECT_TRUE(dev().streams.empty());
}

TEST_F(AudioTest, AMissingSoundFileStillCompletesAndItsPlayFailsWithAWarning) {
  LogCapture log;
  auto* m = BypassAudioManager::Ins();
  bool done = false;
  m->LoadFiles({"no_such_sound", "click"}, [&] { done = true; });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  EXPECT_TRUE(log.HasError("audio/no_such_sound.mp3"));
  m->PLay("no_such_sound", false, "x");
  EXPECT_TRUE(log.HasError("PlaySound id=-1 failed"));
  EXPECT_FALSE(m->_playInfos.count("x"));
}

// A device that finds every file but decodes none, as a real one does with a damaged file.
class UndecodingDevice final : public AudioDevice {
 public:
  bool Load(const std::string&) override { return false; }
  bool IsLoaded(const std::string&) const override { return false; }
  float Length(const std::string&) const override { return 0; }
  int PlayEffect(const std::string&, const std::string&, float, float, bool) override { return -1; }
  void StopStream(int) override {}
  void StopTag(const std::string&) override {}
  void PauseTag(const std::string&) override {}
  void ResumeTag(const std::string&) override {}
  void StopAllEffects() override {}
  bool PlayMusic(const std::string&, float, bool) override { return false; }
  void StopMusic() override {}
  bool MusicPlaying() const override { return false; }
  void PauseAll() override {}
  void ResumeAll() override {}
};

TEST_F(AudioTest, ASoundThatDoesNotDecodeIsNamedByItsRealFile) {
  AudioDevice::Install(std::make_unique<UndecodingDevice>());
  LogCapture log;
  bool done = false;
  BypassAudioManager::Ins()->LoadFiles({"click"}, [&] { done = true; });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  EXPECT_TRUE(log.HasError("audio/click.ogg")) << (log.errors.empty() ? "" : log.errors.back());
  EXPECT_FALSE(log.HasError("click.mp3"));
}

TEST_F(AudioTest, SourceRateIsClampedIntoHalfToDouble) {
  LoadEffects();
  struct Case {
    float in, out;
  };
  const Case cases[] = {{0.1f, 0.5f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.7f, 1.7f},
                        {2.0f, 2.0f}, {3.5f, 2.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  Node* n = Node::Create("source");
  auto* src = n->AddComponent<BypassAudioSource>();
  src->m_audioFile = "get_coin";
  src->m_volume = 0.4f;
  for (const auto& c : cases) {
    src->m_rate = c.in;
    EXPECT_GT(src->Play(), 0);
    EXPECT_FLOAT_EQ(src->m_rate, c.out) << c.in;
    auto last = dev().Calls("play").back();
    EXPECT_FLOAT_EQ(last.rate, c.out) << c.in;
    EXPECT_FLOAT_EQ(last.volume, 0.4f);
    EXPECT_EQ(last.name, "audio/get_coin");
  }
}

TEST_F(AudioTest, WithoutTheLowLatencyPlayerEffectsPlayOnNodesThatExpire) {
  BypassAudioManager::SetPlayerPresent(false);
  bool loaded = false;
  BypassAudioManager::Ins()->Load([&] { loaded = true; });
  EXPECT_TRUE(loaded);

  LogCapture log;
  UIBase::PlaySound("win", "");
  UIBase::PlaySound("no_such_sound", "");
  Frames(2);
  ASSERT_EQ(dev().Calls("play").size(), 1u);
  EXPECT_TRUE(log.HasError("无音效no_such_sound"));
  Node* ui = UIBase::Ins()->node();
  ASSERT_NE(ui->FindChild("win"), nullptr);
  UIBase::DelSoundAll("win");  // no player: nothing to stop by tag
  EXPECT_TRUE(dev().Calls("stop").empty());
  // The recording device gives 1 s; the node goes 0.3 s after the clip's end, stopping its stream.
  Seconds(1.4f);
  EXPECT_EQ(ui->FindChild("win"), nullptr);
  EXPECT_EQ(dev().Calls("stop").size(), 1u);
  // The clip is cached: a second play loads nothing more.
  size_t loads = dev().Calls("load").size();
  UIBase::PlaySound("win", "w");
  Frames(1);
  EXPECT_EQ(dev().Calls("load").size(), loads);
  EXPECT_EQ(dev().Calls("play").size(), 2u);
}

}  // namespace
}  // namespace unpark::test

/*
 * Drives the recording audio device and the vibration log, which stand in for real hardware and
 * keep what they were asked to do. Sounds must be loaded before they play; each play is logged,
 * and its stream stays listed until it is stopped, replaced by its tag or pushed out by the limit.
 * Both the device and the vibration state are shared by the whole program, so the tests reset them
 * at the start and again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/AudioDevice.h"
#include "engine/Vibration.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

using AudioDeviceTest = AssetWorldTest;

TEST_F(AudioDeviceTest, RecordsCallsAndKeepsOneStreamPerTag) {
  Write("audio/car_run.mp3", "x");
  AudioDevice::Install(nullptr);
  // The cast relies on the line above: installing null leaves a RecordingAudioDevice in place.
  auto& dev = static_cast<RecordingAudioDevice&>(AudioDevice::Get());
  EXPECT_TRUE(dev.Load("audio/car_run.mp3"));
  EXPECT_TRUE(dev.Load("audio/car_run"));  // found with a known extension
  EXPECT_FALSE(dev.Load("audio/nothing.mp3"));
  // The failed play gives -1 but is still logged, which is why three plays are counted below and
  // the first good one is plays[1].
  EXPECT_EQ(dev.PlayEffect("audio/nothing.mp3", "", 1, 1, false), -1);

  int a = dev.PlayEffect("audio/car_run.mp3", "car_run7", 0.5f, 1.5f, true);
  // The tag is already in use, so this stream replaces the looping one instead of joining it.
  int b = dev.PlayEffect("audio/car_run.mp3", "car_run7", 1, 1, false);
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(dev.streams.size(), 1u);
  EXPECT_EQ(dev.streams[0].id, b);
  auto plays = dev.Calls("play");
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[1].tag, "car_run7");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(plays[1].rate, 1.5f);
  EXPECT_TRUE(plays[1].loop);
  dev.StopTag("car_run7");
  EXPECT_TRUE(dev.streams.empty());

  // Provide makes a sound of 30 seconds known without a file, but it must still be loaded before
  // it plays.
  dev.Provide("audio/homebgm", 30);
  EXPECT_FALSE(dev.PlayMusic("audio/homebgm", 1, true));  // not loaded yet
  ASSERT_TRUE(dev.Load("audio/homebgm"));
  EXPECT_FLOAT_EQ(dev.Length("audio/homebgm"), 30);
  EXPECT_TRUE(dev.PlayMusic("audio/homebgm", 1, true));
  dev.PauseAll();
  EXPECT_FALSE(dev.MusicPlaying());
  dev.ResumeAll();
  EXPECT_TRUE(dev.MusicPlaying());
  dev.StopMusic();
  EXPECT_FALSE(dev.MusicPlaying());
  AudioDevice::Install(nullptr);
}

// A headless game plays for hours on this device: its log and its once-effects stay bounded,
// keep the latest, and never drop a looping stream that is still playing.
TEST_F(AudioDeviceTest, ALongRunKeepsOnlyTheLatestCallsAndStreams) {
  AudioDevice::Install(nullptr);
  auto& dev = static_cast<RecordingAudioDevice&>(AudioDevice::Get());
  dev.Provide("audio/click");
  dev.Provide("audio/engine");
  ASSERT_TRUE(dev.Load("audio/click"));
  ASSERT_TRUE(dev.Load("audio/engine"));
  // Started first, the loop is the oldest stream, so dropping purely by age would remove it.
  const int loop = dev.PlayEffect("audio/engine", "", 1, 1, true);
  const int n = 20000;
  int last = 0;
  for (int i = 0; i < n; ++i) last = dev.PlayEffect("audio/click", "", 1, 1, false);
  EXPECT_EQ(dev.calls.size(), RecordingAudioDevice::kCallLimit);
  EXPECT_EQ(dev.calls.back().stream, last);
  EXPECT_LE(dev.streams.size(), RecordingAudioDevice::kStreamLimit);
  EXPECT_EQ(dev.streams.back().id, last);
  EXPECT_TRUE(std::any_of(dev.streams.begin(), dev.streams.end(), [&](const auto& s) { return s.id == loop; }));
  AudioDevice::Install(nullptr);
}

// Tags outlive the streams that carried them: one pushed out by the limit, stopped by id or
// stopped by tag leaves nothing behind, so its tag played again is stopped again.
TEST_F(AudioDeviceTest, ATagIsStoppedAfterItsStreamWasPushedOutOrStopped) {
  AudioDevice::Install(nullptr);
  auto& dev = static_cast<RecordingAudioDevice&>(AudioDevice::Get());
  dev.Provide("audio/hit");
  ASSERT_TRUE(dev.Load("audio/hit"));
  auto tagged = [&](const std::string& tag) {
    return std::count_if(dev.streams.begin(), dev.streams.end(), [&](const auto& s) { return s.tag == tag; });
  };
  dev.PlayEffect("audio/hit", "a", 1, 1, false);
  // With "a" already playing, this makes one stream more than the limit, and the oldest has to go.
  for (size_t i = 0; i < RecordingAudioDevice::kStreamLimit; ++i) dev.PlayEffect("audio/hit", "", 1, 1, false);
  EXPECT_EQ(tagged("a"), 0);  // the oldest once-effect went
  // Looping streams are not pushed out, so the count of one below can only come from the second
  // play replacing the first.
  dev.PlayEffect("audio/hit", "a", 1, 1, true);
  dev.PlayEffect("audio/hit", "a", 1, 1, true);
  EXPECT_EQ(tagged("a"), 1);
  dev.StopTag("a");
  EXPECT_EQ(tagged("a"), 0);
  const int b = dev.PlayEffect("audio/hit", "b", 1, 1, true);
  dev.StopStream(b);
  dev.PlayEffect("audio/hit", "b", 1, 1, true);
  dev.StopTag("b");
  EXPECT_EQ(tagged("b"), 0);
  dev.PlayEffect("audio/hit", "c", 1, 1, true);
  // This also clears the untagged effects left from the loop above, so the list can be empty at
  // the end.
  dev.StopAllEffects();
  dev.PlayEffect("audio/hit", "c", 1, 1, true);
  dev.StopTag("c");
  EXPECT_TRUE(dev.streams.empty());
  AudioDevice::Install(nullptr);
}

TEST(VibrationTest, CallsAreRecordedAndReachAnInstalledSink) {
  Vibration::ClearCalls();
  Vibration::SetSink({});
  EXPECT_FALSE(Vibration::HasVibrator());
  // No sink is installed yet: the call is logged but nobody feels it, so the log holds 10, 50 and
  // the cancel while felt holds just 50.
  Vibration::Vibrate(10);
  std::vector<int64_t> felt;
  // Only the first callback is set. HasVibrator must still say true, and Cancel must cope with the
  // empty ones.
  Vibration::SetSink({[&](int64_t ms) { felt.push_back(ms); }, nullptr, nullptr});
  EXPECT_TRUE(Vibration::HasVibrator());
  Vibration::Vibrate(50);
  Vibration::Cancel();
  ASSERT_EQ(Vibration::Calls().size(), 3u);
  EXPECT_EQ(Vibration::Calls()[0].ms, 10);
  EXPECT_EQ(Vibration::Calls()[2].kind, Vibration::Call::Kind::Cancel);
  EXPECT_EQ(felt, (std::vector<int64_t>{50}));
  Vibration::SetSink({});
  Vibration::ClearCalls();
}

TEST(VibrationTest, TheCallLogKeepsTheLatestCallsOnly) {
  Vibration::ClearCalls();
  // Each call's value is its own number, so the log can be checked for gaps from its two ends.
  for (int64_t i = 0; i < int64_t(10 * Vibration::kCallLimit); ++i) Vibration::Vibrate(i);
  const auto& calls = Vibration::Calls();
  // The log may grow to twice the limit before it is trimmed, so its size is a range and not one
  // number.
  EXPECT_GE(calls.size(), Vibration::kCallLimit);
  EXPECT_LE(calls.size(), 2 * Vibration::kCallLimit);
  EXPECT_EQ(calls.back().ms, int64_t(10 * Vibration::kCallLimit) - 1);
  // If 150 calls were kept and the last was 999, the first would have to be 999 - 150 + 1 = 850.
  EXPECT_EQ(calls.front().ms, calls.back().ms - int64_t(calls.size()) + 1);  // in order, none lost in between
  Vibration::ClearCalls();
}

}  // namespace
}  // namespace unpark::test

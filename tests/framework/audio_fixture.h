#pragma once
// Sound tests: the shipped assets, a fresh recording device, both settings on, and the
// low-latency player present.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "BuildInfo.h"
#include "engine/AudioDevice.h"
#include "engine/Paths.h"
#include "framework/AudioSettings.h"
#include "framework/BypassAudioManager.h"
#include "framework/Dispatcher.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

class AudioTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_ = Paths::AssetsRoot();
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
    AudioDevice::Install(nullptr);
    BypassAudioManager::SetPlayerPresent(true);
  }
  void TearDown() override {
    Dispatcher::Shutdown();
    WorldTest::TearDown();
    AudioDevice::Install(nullptr);
    BypassAudioManager::SetPlayerPresent(true);
    Paths::SetAssetsRoot(saved_);
  }
  RecordingAudioDevice& dev() { return static_cast<RecordingAudioDevice&>(AudioDevice::Get()); }
  // Frames until `done`; worker jobs need a moment of real time to hand their work back.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Seconds of game time in frames of the fixed step.
  void Seconds(float s) { Frames(static_cast<int>(s / backend.step) + 1); }
  // The start-up registration, run to completion.
  void LoadEffects() {
    bool done = false;
    BypassAudioManager::Ins()->Load([&] { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
  }
  std::string saved_;
};

}  // namespace unpark::test

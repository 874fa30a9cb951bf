#pragma once
// The start-up scene's behaviour: reads the player record, runs the six start-up loads while a
// one-second bar fills, and opens the scene "game" once both the bar and the loads are done -
// exactly once. A load that fails stops start-up with the problem on screen and in the log.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace unpark {

class Scene;

// What the last start-up took, in milliseconds (steady clock), for the start-up report.
struct StartupTimings {
  double recordMs = 0;
  std::vector<std::pair<std::string, double>> loadsMs;  // finished loads, in start order
  double allLoadsMs = -1;  // first load started → sixth done; -1 until then
  double sceneOpenMs = -1;  // building the game scene; -1 until it opened
  bool opened = false;
  std::string failure;  // the first load's problem, empty while none failed
};

class Login : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Login";
  static constexpr const char* kScene = "login";
  static constexpr const char* kTemplate = "prefabs/login";
  static constexpr const char* kGameScene = "game";
  static constexpr int sumcount = 6;
  static constexpr float kBarSeconds = 1.0f;
  static constexpr float kIconFactorCap = 1.2f;
  static constexpr float kStillWaitingSeconds = 10.0f;

  // Found by name under this node when it starts.
  NodeRef loadingbg, iocn, progressbar, num;

  int loadCount = 0;
  int64_t starttime = 0;  // wall clock ms, before the record is read
  bool bBarFinished = false;
  bool bFailed = false;
  bool bOpened = false;

  void Start() override;
  std::string TypeName() const override { return kTypeName; }

  // (screen height / width) / (picture height / width); 1 when a size is not positive.
  static float FitRatio(float screenW, float screenH, float pictureW, float pictureH);
  static float IconFactor(float ratio) { return ratio < kIconFactorCap ? ratio : kIconFactorCap; }
  // "loading.." + the whole part of p × 100 + "%".
  static std::string ProgressText(float p);

  // The "login" scene: a canvas with the start-up layout, whose root carries this behaviour.
  static void BuildScene(Scene& scene);
  // Lets templates name "Login".
  static void RegisterBehaviour();
  // The chosen language lives in the record; the record adopts the system language once.
  static void WireRecord();

  static StartupTimings& LastRun();

 private:
  struct _Load {
    std::string name;
    bool finished = false;
    double startedAt = 0;  // steady ms
  };
  void _FitPicture();
  void _OnBar(float p);
  void _StartLoads();
  void _OnLoadDone(size_t i);
  void _OnLoadFail(size_t i, const std::string& problem);
  void _ShowText(const std::string& text);
  void _OpenGame();
  void _ReportStillWaiting();

  std::vector<_Load> loads_;
  double loadsStartedAt_ = 0;
  bool tablesDone_ = false, mapsDone_ = false;
};

}  // namespace unpark

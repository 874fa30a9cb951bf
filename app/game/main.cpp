// The game. With --headless it runs the same app with no window, at full speed, with a fixed step.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BuildInfo.h"
#include "app/common/AppSetup.h"
#include "app/common/HeapTuning.h"
#include "app/common/Autoplay.h"
#include "app/common/StartupReport.h"
#include "app/common/StopSignal.h"
#include "app/common/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/Dispatcher.h"
#include "app/game/Gallery.h"
#include "app/game/LevelScene.h"
#include "app/game/LevelView.h"
#include "app/game/RenderRun.h"
#include "engine/Camera.h"
#include "engine/Paths.h"
#include "services/CMPManager.h"
#include "services/Services.h"
#include "engine/Scene.h"
#include "tables/MapConfig.h"
#include "board/GameModel.h"
#include "board/TouchLocks.h"
#include "engine/AudioDevice.h"
#include "framework/DiagnosticsReadout.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"
#ifdef UNPARK_HAS_WINDOW
#include "engine/backend/sdl/DiagnosticsOverlay.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#endif

using namespace unpark;

namespace {

void PrintHelp() {
  std::printf(
      "unpark %s — a parking-lot puzzle: flick the cars out of the lot.\n\n"
      "usage: unpark [options]\n\n"
      "  --headless         run without a window, at full speed, with a fixed frame step\n"
      "  --frames N         stop after N frames\n"
      "  --step S           the headless frame step in seconds (default 1/60)\n"
      "  --data-dir DIR     keep saves and logs in DIR (default $XDG_DATA_HOME/unpark)\n"
      "  --seed S           seed the game's random draws\n"
      "  --level KEY        open that level (\"<mode>_<number>\", default 0_0)\n"
      "  --maps FILE        read the level maps from FILE instead of the packaged ones\n"
      "  --services FILE    ads, consent, analytics and remote values from local stand-ins scripted\n"
      "                     by FILE (JSON); every call goes to services-calls.jsonl in the data folder\n"
      "  --camera 0|1       angled (0, default) or top-down (1) view\n"
      "  --size WxH         window or picture size in pixels (default 720x1280)\n"
      "  --screenshot FILE  render --frames N (default 30) off-screen, write the last as PNG, print JSON\n"
      "  --probe-node A,B   with --screenshot: report the pixel at each node's centre (car#N: the level's N-th car;\n"
      "                     a/b/c: the path b/c under the node a; a widget: its rect's centre)\n"
      "  --script FILE      pointer events for unattended runs: lines \"FRAME down|move|up X Y\"\n"
      "  --bench-render     time --frames N (default 300) rendered frames, print JSON\n"
      "  --paced            with --bench-render: the 3-D view's pixels and samples drop as a window's do\n"
      "                     when frames run slow; timed once settled, at the scale reported\n"
      "  --startup-report   with --headless: run start-up, print how long each load took (JSON)\n"
      "  --autoplay N       the game plays N levels by itself from the saved progress, one JSON line each\n"
      "  --msaa N           samples per pixel for smoother edges (window default 4, dropped when frames\n"
      "                     run slow; pictures and --bench-render default 0 = off)\n"
      "  --diagnostics      draw frame time, memory and the renderer's counts over the game (window only)\n"
      "  --gallery DIR      pictures of every screen at 720x1280, 1080x2400 and 1280x720 into DIR with an\n"
      "                     index.html; every text is checked to fit its box and overlap no other (exit 1 if not)\n"
      "  --verbose          also print the log's progress lines on the terminal (they always go to unpark.log)\n"
      "  --help             this text\n"
      "  --version          the version\n\n"
      "In the window: drag a car to flick it, Esc goes back or closes the window, F11 toggles full screen.\n",
      UNPARK_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
  TuneHeap();
  World world;
  World::Scope worldScope(world);
  CommandLine cl(argc, argv);
  if (cl.Flag("--help") || cl.Flag("-h")) {
    PrintHelp();
    return 0;
  }
  if (cl.Flag("--version")) {
    std::printf("unpark %s\n", UNPARK_VERSION);
    return 0;
  }
  std::string err;
  bool headless = cl.Flag("--headless");
  // The terminal gets errors only; the log file keeps everything.
  Log::SetInfoToStderr(cl.Flag("--verbose"));
  auto frames = cl.Int("--frames", &err);
  auto step = cl.Number("--step", &err);
  auto dataDir = cl.Value("--data-dir");
  auto seed = cl.Int("--seed", &err);
  auto level = cl.Value("--level");
  auto maps = cl.Value("--maps");
  auto services = cl.Value("--services");
  auto camera = cl.Int("--camera", &err);
  auto size = cl.Value("--size");
  auto screenshot = cl.Value("--screenshot");
  auto probes = cl.Value("--probe-node");
  auto script = cl.Value("--script");
  bool benchRender = cl.Flag("--bench-render");
  bool paced = cl.Flag("--paced");
  bool startupReport = cl.Flag("--startup-report");
  auto autoplay = cl.Int("--autoplay", &err);
  auto msaa = cl.Int("--msaa", &err);
  bool diagnostics = cl.Flag("--diagnostics") || UserData::gametest;
  auto gallery = cl.Value("--gallery");
  // The gallery's own runs: the game plays itself, a window opens at a frame, the texts are checked.
  [[maybe_unused]] bool galleryAutoplay = cl.Flag("--gallery-autoplay");
  [[maybe_unused]] bool galleryUntilResult = cl.Flag("--gallery-until-result");
  auto galleryOpen = cl.Value("--gallery-open");
  auto galleryPress = cl.Value("--gallery-press");
  auto galleryReport = cl.Value("--gallery-report");
  auto galleryPage = cl.Value("--gallery-page");
  [[maybe_unused]] bool galleryLose = cl.Flag("--gallery-lose");
  auto galleryDate = cl.Value("--gallery-date");
  [[maybe_unused]] auto galleryLevel = cl.Int("--gallery-level", &err);
  [[maybe_unused]] bool galleryTutorialsDone = cl.Flag("--gallery-tutorials-done");
  [[maybe_unused]] long long galleryClockMs = -1;
  if (galleryDate) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(galleryDate->c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
      err = "--gallery-date needs YYYY-MM-DD, got '" + *galleryDate + "'";
    else
      galleryClockMs = (GameModel::DaysFromCivil(y, m, d) * 86400 + 12 * 3600) * 1000LL;  // noon UTC
  }
  int width = 720, height = 1280;
  if (size) {
    char x = 0;
    char tail = 0;
    if (std::sscanf(size->c_str(), "%d%c%d%c", &width, &x, &height, &tail) != 3 || (x != 'x' && x != 'X') ||
        width < 64 || height < 64 || width > 8192 || height > 8192)
      err = "--size needs WxH between 64 and 8192, got '" + *size + "'";
  }
  if (camera && *camera != 0 && *camera != 1) err = "--camera needs 0 or 1";
  if (msaa && (*msaa < 0 || *msaa > 16)) err = "--msaa needs 0 to 16";
  if (frames && *frames < 1) err = "--frames needs at least 1";
  if (paced && !benchRender) err = "--paced goes with --bench-render";
  if (screenshot && benchRender) err = "--screenshot and --bench-render do not go together";
  if (headless && (screenshot || benchRender)) err = "--screenshot and --bench-render need a window, not --headless";
  if (startupReport && !headless) err = "--startup-report runs with --headless";
  if (autoplay && *autoplay < 1) err = "--autoplay needs at least 1 level";
  if (autoplay && (level || screenshot || benchRender || startupReport)) err = "--autoplay plays the saved progress on its own";
  if (!err.empty()) {
    std::fprintf(stderr, "unpark: %s\n", err.c_str());
    return 2;
  }
  if (auto unknown = cl.Unknown()) {
    std::fprintf(stderr, "unpark: unknown option %s (see --help)\n", unknown->c_str());
    return 2;
  }
  // A bad map file is refused before anything starts, in every mode.
  if (maps && !LevelScene::LoadMaps(*maps, &err)) {
    std::fprintf(stderr, "unpark: --maps: %s\n", err.c_str());
    return 2;
  }
  if (maps) AppSetup::SetMapsFile(*maps);
  if (services) {
    // The script and the settings it needs are checked before anything starts.
    Paths::SetAssetsRoot(Paths::FindAssetsRoot(argv[0]));
    if (!Services::Check(*services, &err)) {
      std::fprintf(stderr, "unpark: --services: %s\n", err.c_str());
      return 2;
    }
    Services::SetScriptFile(*services);
  }
  // Before any mode starts, so a signal in any of them ends it through its save.
  InstallStopSignals();
  if (autoplay && headless) {
    // Headless autoplay runs the whole app itself, at full speed.
    AutoplayOptions ao;
    ao.levels = int(*autoplay);
    ao.dataDir = dataDir;
    ao.seed = seed;
    ao.maps = maps;
    int rc = Autoplay::RunHeadless(argv[0], ao, stdout, &err);
    if (rc != 0 && !err.empty()) std::fprintf(stderr, "unpark: %s\n", err.c_str());
    return rc;
  }
  // The gallery only starts its own runs, each in a data folder of its own: it takes no data folder,
  // so it never waits on (or blocks) a game using the default one.
  if (gallery) {
    std::error_code ec;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec || self.empty()) self = argv[0];
    return Gallery::Run(*gallery, self);
  }
  if (!AppSetup::Init(argv[0], dataDir, seed, &err)) {
    std::fprintf(stderr, "unpark: %s\n", err.c_str());
    return 1;
  }
  if (startupReport) {
    auto json = StartupReport::Run(&err);
    AppSetup::Shutdown();
    if (!json) {
      std::fprintf(stderr, "unpark: %s\n", err.c_str());
      return 1;
    }
    std::printf("%s\n", json->c_str());
    return 0;
  }
#ifdef UNPARK_HAS_WINDOW
  if (diagnostics) {
    auto readout = std::make_shared<DiagnosticsReadout>();
    DiagnosticsOverlay::SetSource([readout](const DiagnosticsFrame& f) {
      readout->Frame(f.realSeconds, f.dt);
      return DiagnosticsText{readout->ProfilerLines(),
                             {readout->FpsLine(), DiagnosticsReadout::RendererLine(f.drawCalls, f.instances)}};
    });
  }
#else
  (void)diagnostics;
#endif
  if (screenshot || benchRender) {
#ifdef UNPARK_HAS_WINDOW
    RenderRunOptions ro;
    ro.autoplay = galleryAutoplay;
    ro.untilResult = galleryUntilResult;
    ro.uiReport = galleryReport.value_or("");
    if (galleryOpen) {
      size_t at = galleryOpen->rfind('@');
      ro.openWindow = galleryOpen->substr(0, at);
      ro.openAt = at == std::string::npos ? 0 : std::atoll(galleryOpen->c_str() + at + 1);
    }
    if (galleryPage) {
      size_t at = galleryPage->rfind('@');
      ro.openPage = galleryPage->substr(0, at);
      ro.pageAt = at == std::string::npos ? 0 : std::atoll(galleryPage->c_str() + at + 1);
    }
    // "A@F1,B@F2": one press after the other.
    for (size_t start = 0; galleryPress && start < galleryPress->size();) {
      size_t comma = galleryPress->find(',', start);
      std::string one = galleryPress->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      size_t at = one.rfind('@');
      if (!one.empty())
        ro.presses.push_back({one.substr(0, at), at == std::string::npos ? 0 : std::atoll(one.c_str() + at + 1)});
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    ro.lose = galleryLose;
    ro.clockMs = galleryClockMs;
    ro.recordLevel = int(galleryLevel.value_or(-1));
    ro.tutorialsDone = galleryTutorialsDone;
    ro.level = level.value_or("");
    ro.cameraType = int(camera.value_or(0));
    ro.frames = frames.value_or(screenshot ? 30 : 300);
    ro.width = width;
    ro.height = height;
    ro.script = script.value_or("");
    ro.screenshot = screenshot.value_or("");
    // Paced, the bench starts where a window does: 4 samples unless told, given up when slow.
    ro.paced = paced;
    ro.msaa = int(msaa.value_or(paced ? 4 : 0));
    ro.msaaAuto = paced && !msaa;
    if (probes) {
      std::string all = *probes;
      for (size_t start = 0; start <= all.size();) {
        size_t comma = all.find(',', start);
        std::string name = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) ro.probeNodes.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    return screenshot ? RenderRun::Screenshot(ro) : RenderRun::Bench(ro);
#else
    std::fprintf(stderr, "unpark: built without a window; --screenshot and --bench-render need one\n");
    return 1;
#endif
  }
  std::unique_ptr<Backend> backend;
  if (headless) {
    backend = std::make_unique<HeadlessBackend>(step ? float(*step) : 1.0f / 60.0f);
  } else {
#ifdef UNPARK_HAS_WINDOW
    auto sdl = std::make_unique<SdlBackend>();
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    // 4 samples unless told: the window gives them up by itself when frames run over budget.
    wo.msaa = int(msaa.value_or(4));
    wo.msaaAuto = !msaa;
    if (!sdl->Open(wo, &err)) {
      std::fprintf(stderr, "unpark: cannot open a window (%s); try --headless\n", err.c_str());
      return 1;
    }
    // Esc closes what the window manager has open; with nothing to close and no animation or
    // ad holding the input, it leaves the game.
    sdl->onBack = [] {
      UIBase* ui = UIBase::Ins();
      if (ui->OnBack()) return true;
      return ui->IsTouchLock() || TouchLocks::IsLocked();
    };
    sdl->onDisplayLost = [] { AppSetup::DisplayLost(); };
    // Back in front: a consent update that failed is tried again.
    sdl->onForeground = [] { CMPManager::Ins()->OnForeground(); };
    backend = std::move(sdl);
    std::string audioErr;
    if (auto audio = CreateSdlAudioDevice(&audioErr)) AudioDevice::Install(std::move(audio));
    else Log::Info("unpark: no sound (" + audioErr + "); playing silently");
#else
    std::fprintf(stderr, "unpark: built without a window; use --headless\n");
    return 1;
#endif
  }
  Engine& engine = Engine::Get();
  engine.SetBackend(backend.get());
  if (level) {
    // A level named on the command line opens at once, outside the saved progress.
    AppSetup::StartDirect();
    if (!LevelView::Show(*level, int(camera.value_or(0)), &err)) {
      std::fprintf(stderr, "unpark: %s\n", err.c_str());
      AppSetup::Shutdown();
      engine.SetBackend(nullptr);
      return 2;
    }
  } else {
    AppSetup::StartGame();
  }

  long long limit = frames ? *frames : -1;
  long long ran = 0;
  int exitCode = 0;
  if (autoplay) {
    // In the window autoplay is a demo: the same player, at the window's own pace.
    int won = 0;
    auto t0 = std::chrono::steady_clock::now();
    AutoplayDriver driver(int(*autoplay), [&won](const AutoplayLevel& l) {
      if (l.win) ++won;
      std::printf("%s\n", l.Json().c_str());
      std::fflush(stdout);
    });
    while (!StopRequested() && !driver.Done() && engine.Step()) {
      driver.Tick();
      ++ran;
    }
    int played = int(driver.Played().size());
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("{\"levels\": %d, \"won\": %d, \"ms\": %.0f}\n", played, won, ms);
    exitCode = StopRequested() || (played == int(*autoplay) && won == played) ? 0 : 1;
  } else {
    while (!StopRequested() && (limit < 0 || ran < limit) && engine.Step()) {
      ++ran;
      // Headless, nobody reads the message on screen: a stopped start-up ends the run. In the
      // window the message stays up until the player closes it.
      if (headless && !level) {
        if (auto stopped = AppSetup::StartupStopped()) {
          std::fprintf(stderr, "unpark: %s\n", stopped->c_str());
          exitCode = 1;
          break;
        }
      }
    }
  }

  // In the window the stopped start-up stayed on screen until the player closed it.
  if (!headless && !level) {
    if (auto stopped = AppSetup::StartupStopped()) {
      std::fprintf(stderr, "unpark: %s\n", stopped->c_str());
      exitCode = 1;
    }
  }
  // Said while the log file is still open.
  Log::Info("unpark: stopped after " + std::to_string(ran) + " frames");
  AppSetup::Shutdown();
  engine.SetBackend(nullptr);
  AudioDevice::Install(nullptr);  // closes the mixer before SDL goes with the back end
  return exitCode;
}

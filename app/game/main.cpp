// The game. With --headless it runs the same app with no window, at full speed, with a fixed step.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "BuildInfo.h"
#include "app/common/AppSetup.h"
#include "app/common/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/Dispatcher.h"
#ifdef UNPARK_HAS_WINDOW
#include "engine/backend/sdl/SdlBackend.h"
#endif

using namespace unpark;

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void PrintHelp() {
  std::printf(
      "unpark %s — a parking-lot puzzle: flick the cars out of the lot.\n\n"
      "usage: unpark [options]\n\n"
      "  --headless         run without a window, at full speed, with a fixed frame step\n"
      "  --frames N         stop after N frames\n"
      "  --step S           the headless frame step in seconds (default 1/60)\n"
      "  --data-dir DIR     keep saves and logs in DIR (default $XDG_DATA_HOME/unpark)\n"
      "  --seed S           seed the game's random draws\n"
      "  --help             this text\n"
      "  --version          the version\n\n"
      "In the window: drag a car to flick it, Esc goes back or closes the window, F11 toggles full screen.\n",
      UNPARK_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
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
  auto frames = cl.Int("--frames", &err);
  auto step = cl.Number("--step", &err);
  auto dataDir = cl.Value("--data-dir");
  auto seed = cl.Int("--seed", &err);
  if (!err.empty()) {
    std::fprintf(stderr, "unpark: %s\n", err.c_str());
    return 2;
  }
  if (auto unknown = cl.Unknown()) {
    std::fprintf(stderr, "unpark: unknown option %s (see --help)\n", unknown->c_str());
    return 2;
  }
  if (!AppSetup::Init(argv[0], dataDir, seed, &err)) {
    std::fprintf(stderr, "unpark: %s\n", err.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  std::unique_ptr<Backend> backend;
  if (headless) {
    backend = std::make_unique<HeadlessBackend>(step ? float(*step) : 1.0f / 60.0f);
  } else {
#ifdef UNPARK_HAS_WINDOW
    auto sdl = std::make_unique<SdlBackend>();
    if (!sdl->Open(720, 1280, "unpark", &err)) {
      std::fprintf(stderr, "unpark: cannot open a window (%s); try --headless\n", err.c_str());
      return 1;
    }
    backend = std::move(sdl);
#else
    std::fprintf(stderr, "unpark: built without a window; use --headless\n");
    return 1;
#endif
  }
  Engine& engine = Engine::Get();
  engine.SetBackend(backend.get());
  AppSetup::StartGame();

  long long limit = frames ? *frames : -1;
  long long ran = 0;
  while (!g_stop && (limit < 0 || ran < limit) && engine.Step()) ++ran;

  AppSetup::Shutdown();
  engine.SetBackend(nullptr);
  Log::Info("unpark: stopped after " + std::to_string(ran) + " frames");
  return 0;
}

#ifdef UNPARK_HAS_WINDOW
#include "app/game/RenderRun.h"

#include "app/common/StopSignal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <memory>
#include <thread>

#include "app/common/AppSetup.h"
#include "app/common/Autoplay.h"
#include "app/game/FrameScript.h"
#include "app/game/GalleryLoser.h"
#include "app/game/LevelScene.h"
#include "app/game/LevelView.h"
#include "app/game/UiReport.h"
#include "board/Game.h"
#include "engine/Camera.h"
#include "framework/Dispatcher.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/ImageIO.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/model/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "features/NoviceManager.h"
#include "progress/record/DataManager.h"
#include "progress/record/UserData.h"
#include "progress/screens/ResultUI.h"
#include "progress/screens/RewardUI.h"

namespace unpark {
namespace {

// At most 20 s, so a job that never ends cannot hold a picture run forever.
void WaitForWorkers() {
  for (int i = 0; i < 20000 && Dispatcher::RunningWorkers() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct Session {
  SdlBackend backend;
  bool ok = false;
};

// 0 when open; otherwise the exit code: 1 no window, 2 no such level.
int OpenSession(Session& s, const RenderRunOptions& o) {
  WindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.offscreen = true;
  w.msaa = o.msaa;
  w.msaaAuto = o.msaaAuto;
  std::string err;
  if (!s.backend.Open(w, &err)) {
    std::fprintf(stderr, "unpark: cannot open a window (%s)\n", err.c_str());
    return 1;
  }
  Engine::Get().SetBackend(&s.backend);
  if (o.level.empty()) {
    AppSetup::StartGame();
    return 0;
  }
  AppSetup::StartDirect();
  if (!LevelView::Show(o.level, o.cameraType, &err)) {
    std::fprintf(stderr, "unpark: %s\n", err.c_str());
    AppSetup::Shutdown();
    Engine::Get().SetBackend(nullptr);
    return 2;
  }
  return 0;
}

void CloseSession() {
  AppSetup::Shutdown();
  Engine::Get().SetBackend(nullptr);
}

// The top face centre of the highest mesh under `n`: what a viewer from above sees as its middle.
bool ProbePoint(Node* n, Vec3* point, Color* color) {
  std::vector<MeshRenderer*> meshes;
  n->GetComponentsInChildren(meshes, false);
  float best = -1e30f;
  for (MeshRenderer* m : meshes) {
    if (!m->visible || !m->node()->activeInHierarchy()) continue;
    Vec3 top = m->node()->localToWorld().TransformPoint({0, m->size.y * 0.5f, 0});
    if (top.y > best) {
      best = top.y;
      *point = top;
      *color = m->color;
    }
  }
  return best > -1e30f;
}

// A widget's probe point is its rect's centre, in screen pixels; its colour the image's tint.
bool ProbeWidget(Node* n, Vec2* screen, Color* color) {
  auto* rt = n->GetComponent<RectTransform>();
  Canvas* canvas = Canvas::Of(n);
  if (!rt || !canvas || !n->activeInHierarchy()) return false;
  UIRect r = rt->WorldRect();
  *screen = canvas->CanvasToScreen(r.center());
  auto* image = n->GetComponent<UIImage>();
  *color = image ? image->color : Color{};
  return true;
}

// "car#N" is the level's N-th car (their models share one name); "a/b/c" is the child path b/c under
// the first active node named a; anything else is a node name.
Node* FindProbe(const std::string& name) {
  if (name.rfind("car#", 0) == 0) {
    Game* g = LevelScene::Current();
    if (!g)  // a level opened through start-up: the board of the active scene
      if (Node* board = Scenes::Active().FindRoot("board")) g = board->GetComponent<Game>();
    char* end = nullptr;
    long i = std::strtol(name.c_str() + 4, &end, 10);
    if (!g || end == name.c_str() + 4 || *end || i < 0 || size_t(i) >= g->mCars.size()) return nullptr;
    return g->mCars[size_t(i)]->node();
  }
  size_t slash = name.find('/');
  if (slash == std::string::npos) return Scenes::FindActiveByName(name);
  Node* top = Scenes::FindActiveByName(std::string_view(name).substr(0, slash));
  return top ? top->Find(std::string_view(name).substr(slash + 1)) : nullptr;
}

int To255(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The results window is up and its buttons take a press.
bool ResultWaiting() {
  UIBase* ui = UIBase::Existing();
  Node* c = ui ? ui->GetCurPOPContent() : nullptr;
  return c && c->GetComponent<ResultUI>() && !ui->IsTouchLock();
}
// A run that keeps one picture draws only its last frames: the world goes through every frame,
// the renderer (the run's most costly part) only through those.
class LastFramesOnly final : public Backend {
 public:
  explicit LastFramesOnly(Backend& real) : real_(real) {}
  void PollInput() override { real_.PollInput(); }
  void Render() override {
    if (draw) real_.Render();
  }
  bool QuitRequested() const override { return real_.QuitRequested(); }
  float NextDelta() override { return real_.NextDelta(); }
  bool draw = false;

 private:
  Backend& real_;
};

// Opens a pop-up; the skin reward window is handed a skin to announce, as its callers do.
void OpenWindow(const std::string& path) {
  if (path != RewardUI::kTemplate) return UIBase::Ins()->ShowPOPWin(path);
  UIBase::Ins()->ShowPOPWin(path, [](Node* content) {
    constexpr int kSlotSkin = 1005, kThreePieces = 1;  // a slot prize that takes three pieces
    if (auto* r = content ? content->GetComponent<RewardUI>() : nullptr) r->Init(kSlotSkin, kThreePieces, nullptr, 0);
  });
}

// A player well into the game, saved where start-up will read it.
bool SeedRecord(int level, bool tutorialsDone) {
  UserData u;
  u.emlvt = EmLvType::ORDINARY;
  u.lv = u.ordinarylv = level;
  for (int32_t step = NoviceManager::onvice_gamelv1; step <= NoviceManager::onvice_home1; ++step)
    if (tutorialsDone || step <= NoviceManager::onvice_gamelv3) u.novices.Add(step);
  u.isShowBoxNovice = true;
  u.signTime = Clock::NowMs();
  u.signDays = 1;
  return Prefs::SetString(DataManager::kSaveKey, u.Serialize());
}

// Frames drawn at the end of a run: the last is the picture, the one before warms the renderer.
constexpr long long kDrawnFrames = 2;

// Frames for the results window's bars to fill before the picture.
constexpr long long kResultSettleFrames = 90;

}  // namespace

int RenderRun::Screenshot(const RenderRunOptions& o) {
  FrameScript script;
  std::string err;
  if (!o.script.empty() && !script.Load(o.script, &err)) {
    std::fprintf(stderr, "unpark: %s\n", err.c_str());
    return 2;
  }
  std::shared_ptr<FixedClock> clock;
  if (o.clockMs >= 0) {
    clock = std::make_shared<FixedClock>(o.clockMs, 0);
    Clock::SetWall(clock);
  }
  if (o.recordLevel >= 0 && !SeedRecord(o.recordLevel, o.tutorialsDone)) {
    std::fprintf(stderr, "unpark: cannot write the record of level %d\n", o.recordLevel);
    return 1;
  }
  Session s;
  if (int rc = OpenSession(s, o)) return rc;
  Engine& engine = Engine::Get();
  long long frames = std::max(1LL, o.frames);
  std::unique_ptr<AutoplayDriver> player;
  if (o.autoplay) player = std::make_unique<AutoplayDriver>(1);
  std::unique_ptr<GalleryLoser> loser;
  if (o.lose) loser = std::make_unique<GalleryLoser>();
  long long stopAt = -1;
  int rc = 0;
  LastFramesOnly gate(s.backend);
  engine.SetBackend(&gate);
  for (long long f = 0; f < frames && !StopRequested(); ++f) {
    gate.draw = f + kDrawnFrames >= frames || (stopAt >= 0 && f + kDrawnFrames > stopAt);
    script.QueueFrame(f);
    if (!o.openWindow.empty() && f == o.openAt) OpenWindow(o.openWindow);
    if (!o.openPage.empty() && f == o.pageAt) UIBase::Ins()->MoveWinAinm(o.openPage, true);
    for (const RenderRunOptions::Press& press : o.presses) {
      if (f != press.at && f != press.at + 3) continue;
      Node* n = FindProbe(press.widget);
      Vec2 at;
      Color unused;
      if (n && ProbeWidget(n, &at, &unused)) {
        Input::Queue({f == press.at ? PointerType::Down : PointerType::Up, at, 0});
      } else if (f == press.at) {
        std::fprintf(stderr, "unpark: --gallery-press %s: no such visible widget\n", press.widget.c_str());
        rc = 2;
      }
    }
    // Loads run on worker threads in real time; a picture is taken after a number of frames. So
    // that a busy machine shows the same picture, every frame waits for the loads under way.
    WaitForWorkers();
    engine.RunFrame(1.0f / 60.0f);
    if (clock) clock->Advance(1000 / 60);
    if ((player || loser) && stopAt < 0) {
      if (o.untilResult && ResultWaiting()) stopAt = f + kResultSettleFrames;
      else if (player) player->Tick();
      else loser->Tick();
    }
    if (stopAt >= 0 && f >= stopAt) {
      frames = f + 1;
      break;
    }
  }
  engine.SetBackend(&s.backend);
  if (!o.openPage.empty() && (frames <= o.pageAt || !UIBase::Ins()->GetCurMoveContent())) {
    std::fprintf(stderr, "unpark: the page %s is not open at the picture\n", o.openPage.c_str());
    rc = 2;
  }
  if (o.untilResult && stopAt < 0) {
    std::fprintf(stderr, "unpark: no results window within %lld frames\n", frames);
    rc = 2;
  }
  std::vector<unsigned char> px;
  int w = 0, h = 0;
  if (!s.backend.ReadFrame(&px, &w, &h) || !WritePng(o.screenshot, w, h, px.data())) {
    std::fprintf(stderr, "unpark: cannot write the screenshot %s\n", o.screenshot.c_str());
    rc = rc ? rc : 1;
  }
  std::string probes;
  Camera* cam = Camera::main();
  for (const std::string& name : o.probeNodes) {
    Node* n = FindProbe(name);
    Vec3 p;
    Vec2 sp;
    Color c;
    if (n && cam && ProbePoint(n, &p, &c)) {
      Vec3 s3 = cam->WorldToScreenPoint(p);
      sp = {s3.x, s3.y};
    } else if (!n || !ProbeWidget(n, &sp, &c)) {
      std::fprintf(stderr, "unpark: --probe-node %s: no such visible node\n", name.c_str());
      rc = rc ? rc : 2;
      continue;
    }
    int x = int(std::floor(sp.x)), y = int(std::floor(sp.y));
    int row = h - 1 - y;
    int r = -1, g = -1, b = -1;
    if (x >= 0 && x < w && row >= 0 && row < h) {
      const unsigned char* q = px.data() + (size_t(row) * size_t(w) + size_t(x)) * 4;
      r = q[0];
      g = q[1];
      b = q[2];
    }
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s{\"node\": \"%s\", \"screen\": [%d, %d], \"pixel\": [%d, %d, %d], \"color\": [%d, %d, %d]}",
                  probes.empty() ? "" : ", ", name.c_str(), x, y, r, g, b, To255(c.r), To255(c.g), To255(c.b));
    probes += buf;
  }
  if (!o.uiReport.empty()) {
    UiReport report = CheckUiTexts();
    if (FILE* f = std::fopen(o.uiReport.c_str(), "w")) {
      std::fprintf(f, "%s\n", report.json.c_str());
      std::fclose(f);
    } else {
      std::fprintf(stderr, "unpark: cannot write %s\n", o.uiReport.c_str());
      rc = rc ? rc : 1;
    }
  }
  std::printf("{\"screenshot\": \"%s\", \"width\": %d, \"height\": %d, \"frames\": %lld, \"probes\": [%s]}\n",
              o.screenshot.c_str(), w, h, frames, probes.c_str());
  CloseSession();
  return rc;
}

int RenderRun::Bench(const RenderRunOptions& o) {
  Session s;
  if (int rc = OpenSession(s, o)) return rc;
  Engine& engine = Engine::Get();
  s.backend.SetMeasureRender(true);
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60.0f);  // warm caches, text, shaders
  long long frames = std::max(1LL, o.frames);
  std::vector<double> render, frame, sceneRender;
  long long shadowFrames = 0;
  render.reserve(size_t(frames));
  auto timedFrame = [&] {
    auto t0 = std::chrono::steady_clock::now();
    engine.RunFrame(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (o.paced) s.backend.PaceAsWindow(ms / 1000.0);
    return ms;
  };
  if (o.paced) {
    // Each pacing decision takes a few dozen frames: run until neither the scale nor the samples
    // have changed for 100 frames (or 1,500 frames have passed).
    double scale = s.backend.sceneScale();
    int samples = s.backend.msaa(), still = 0;
    for (int i = 0; i < 1500 && still < 100 && !StopRequested(); ++i) {
      timedFrame();
      const bool same = scale == s.backend.sceneScale() && samples == s.backend.msaa();
      still = same ? still + 1 : 0;
      scale = s.backend.sceneScale();
      samples = s.backend.msaa();
    }
  }
  for (long long f = 0; f < frames && !StopRequested(); ++f) {
    frame.push_back(timedFrame());
    render.push_back(s.backend.lastRenderMs());
    shadowFrames += s.backend.lastShadowDrawn();
    if (s.backend.lastSceneDrawn()) sceneRender.push_back(render.back());
  }
  auto pct = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(std::ceil(q * double(v.size()))) - (q > 0 ? 1 : 0));
    return v[i];
  };
  // The frames that drew the 3-D view, apart: the others reuse its buffer and cost far less.
  std::printf(
      "{\"frames\": %lld, \"median_ms\": %.3f, \"p99_ms\": %.3f, \"frame_median_ms\": %.3f, \"instances\": %d, "
      "\"width\": %d, \"height\": %d, \"scene_scale\": %.3f, \"msaa\": %d, \"shadow_frames\": %lld, "
      "\"scene_frames\": %zu, \"scene_median_ms\": %.3f}\n",
      frames, pct(render, 0.5), pct(render, 0.99), pct(frame, 0.5), s.backend.lastInstanceCount(), o.width, o.height,
      s.backend.sceneScale(), s.backend.msaa(), shadowFrames, sceneRender.size(),
      sceneRender.empty() ? 0.0 : pct(sceneRender, 0.5));
  CloseSession();
  return 0;
}

}  // namespace unpark
#endif

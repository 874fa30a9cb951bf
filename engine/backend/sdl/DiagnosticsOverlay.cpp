/*
 * Shows lines of text over the frame in an ImGui window. A World holds the function that makes the
 * text, and nothing is created until DrawOver finds one there. DrawOver then makes the overlay in
 * the caller's slot, measures the time since its last call, asks the function for text and passes
 * it to Draw, which runs one whole ImGui frame. If the renderer did not start, the overlay stays
 * in the slot and Draw returns at once.
 */
#include "engine/backend/sdl/DiagnosticsOverlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Log.h"
#include "engine/World.h"

namespace unpark {

namespace {

// A type of its own, so that the World's lookup by type finds this function.
struct SourceSlot {
  DiagnosticsOverlay::Source source;
};

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// The labels' own characters, so the glyph atlas stays small.
constexpr const char* kCjkLabels = "间隔堆内存使用大小已分配总未";
constexpr float kFontPixels = 30;

bool Readable(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// A steady clock never runs backwards, so the differences DrawOver takes are not negative.
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void DiagnosticsOverlay::SetSource(Source source) { World::Current().Get<SourceSlot>().source = std::move(source); }

bool DiagnosticsOverlay::On() { return static_cast<bool>(World::Current().Get<SourceSlot>().source); }

DiagnosticsOverlay::DiagnosticsOverlay() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // writes nothing next to the game
  io.LogFilename = nullptr;
  if (Readable(kLatinFont)) {
    io.Fonts->AddFontFromFileTTF(kLatinFont, kFontPixels);
    if (Readable(kCjkFont)) {
      // ImGui keeps this pointer and reads the ranges when it builds the atlas, after the
      // constructor has returned, so they must outlive it.
      static ImVector<ImWchar> ranges;
      if (ranges.empty()) {
        ImFontGlyphRangesBuilder b;
        b.AddText(kCjkLabels);
        b.BuildRanges(&ranges);
      }
      // Merging adds these glyphs to the font loaded just before, so one font serves both scripts
      // in a line.
      ImFontConfig merge;
      merge.MergeMode = true;
      io.Fonts->AddFontFromFileTTF(kCjkFont, kFontPixels, &merge, ranges.Data);
    }
  } else {
    ImFontConfig c;
    c.SizePixels = kFontPixels;
    io.Fonts->AddFontDefault(&c);
  }
  ready_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!ready_) Log::Error("diagnostics: the overlay could not start its renderer");
}

DiagnosticsOverlay::~DiagnosticsOverlay() {
  // The renderer keeps its state in the ImGui context, so it must shut down before the context
  // goes.
  if (ready_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void DiagnosticsOverlay::DrawOver(std::unique_ptr<DiagnosticsOverlay>& slot, int width, int height, int drawCalls,
                                  int instances) {
  const Source& source = World::Current().Get<SourceSlot>().source;
  if (!source || width <= 0 || height <= 0) return;
  if (!slot) slot.reset(new DiagnosticsOverlay());
  DiagnosticsOverlay& o = *slot;
  const double now = NowSeconds();
  // A negative start marks the first frame, which then reports zero for both times; Draw raises
  // the zero dt for ImGui.
  if (o.start_ < 0) o.start_ = o.last_ = now;
  DiagnosticsFrame f{width, height, drawCalls, instances, float(now - o.start_), float(now - o.last_)};
  o.last_ = now;
  o.Draw(f, source(f));
}

// The font scale follows the smaller of the height and 16/9 of the width: 720 x 1280 gives 1, and
// 1920 x 1080 gives 1080 / 1280, about 0.84, or 25-pixel text.
void DiagnosticsOverlay::Draw(const DiagnosticsFrame& frame, const DiagnosticsText& text) {
  if (!ready_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(frame.width), float(frame.height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = std::max(frame.dt, 1e-4f);  // ImGui refuses a frame without time
  // Sized for a phone held upright: 30 pixels at 1280 rows.
  io.FontGlobalScale = std::clamp(float(std::min(frame.width * 16 / 9, frame.height)) / 1280.0f, 0.5f, 3.0f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(12, 12));
  ImGui::SetNextWindowBgAlpha(0.55f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("diagnostics", nullptr, flags)) {
    // The text goes in as an argument, not as the format, so a percent sign in it prints as it is.
    for (const std::string& s : text.red) ImGui::TextColored(ImVec4(1, 0.25f, 0.25f, 1), "%s", s.c_str());
    for (const std::string& s : text.white) ImGui::TextUnformatted(s.c_str());
  }
  // ImGui wants End after every Begin, even one that returned false.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace unpark

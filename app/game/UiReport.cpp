/*
 * Checks the texts on screen for layout trouble and reports it as JSON. CheckUiTexts has Collect
 * walk the active scene's canvas roots into one flat list of boxes, then runs three passes over
 * it: off-screen, overflow and overlap. Each finding adds an entry to its pass's list and one to
 * the problem count, so one text can count several times.
 */
#ifdef UNPARK_HAS_WINDOW
#include "app/game/UiReport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace unpark {

namespace {

struct TextBox {
  std::string path, window;
  const UIText* text = nullptr;
  UIRect rect;  // canvas units
  bool scrolled = false;  // inside a scroll view, which shows only what is in its rect
};

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// Texts under `n` that a player can see. `window` is the first node under the canvas's layer.
void Collect(Node* n, const std::string& path, int depth, std::string window, bool scrolled, std::vector<TextBox>& out) {
  if (!n->activeSelf() || n->destroyed()) return;
  const std::string p = path.empty() ? n->name : path + "/" + n->name;
  // The canvas root is depth 0 and its layers depth 1, so depth 2 names the window that everything
  // deeper inherits; texts above that keep an empty window.
  if (depth == 2) window = p;
  if (auto* t = n->GetComponent<UIText>(); t && !t->text.empty() && t->alpha * t->color.a > 0.05f)
    if (auto* rt = n->GetComponent<RectTransform>()) out.push_back({p, window, t, rt->WorldRect(), scrolled});
  // Set after this node's own text is recorded, so only descendants of a scroll view skip the
  // off-screen check.
  scrolled = scrolled || n->GetComponent<ScrollView>();
  for (int i = 0; i < n->childCount(); ++i) Collect(n->child(i), p, depth + 1, window, scrolled, out);
}

bool Overlap(const UIRect& a, const UIRect& b) {
  // Boxes must intrude by more than one unit on both axes: spans 0 to 100 and 99 to 150 don't
  // count.
  const float slack = 1;
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

}  // namespace

UiReport CheckUiTexts() {
  std::vector<TextBox> boxes;
  for (Node* root : Scenes::Active().roots())
    if (root->GetComponent<Canvas>()) Collect(root, "", 0, "", false, boxes);
  const float scale = Canvas::ScaleFactor();
  TextTextures fonts;
  UiReport r;
  std::string overflows, overlaps, offscreen;
  const Vec2 canvas = Canvas::CanvasSize();
  for (const TextBox& b : boxes) {
    // Off the screen (by more than a rounding): a scroll view's rows are cut at its own rect.
    const UIRect& q = b.rect;
    if (!b.scrolled && (q.x < -2 || q.y < -2 || q.x + q.w > canvas.x + 2 || q.y + q.h > canvas.y + 2)) {
      offscreen += std::string(offscreen.empty() ? "" : ", ") + "\"" + Escape(b.path) + "\"";
      ++r.problems;
    }
  }
  for (const TextBox& b : boxes) {
    const UIText* t = b.text;
    // The text is measured in screen pixels and divided back to canvas units: size 30 at scale 0.5
    // is laid out at 15 px, and a result 120 px wide needs 240.
    const int px = std::max(2, int(std::lround(t->fontSize * scale)));
    const int wrap = t->wrap ? std::max(1, int(b.rect.w * scale)) : 0;
    TextTexture tex;
    if (!fonts.Get(t->text, px, t->bold, wrap, TextHAlign::Center, &tex)) continue;
    // Wrapping already fits the text to the box width, so it is judged by height; an unwrapped
    // line is judged by width.
    const float need = float(t->wrap ? tex.height : tex.width) / scale;
    const float room = t->wrap ? b.rect.h : b.rect.w;
    if (need > room + 2) {
      overflows += std::string(overflows.empty() ? "" : ", ") + "{\"path\": \"" + Escape(b.path) + "\", \"text\": \"" +
                   Escape(t->text) + "\", \"need\": " + std::to_string(int(need)) +
                   ", \"room\": " + std::to_string(int(room)) + "}";
      ++r.problems;
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox &a = boxes[i], &b = boxes[j];
      // Texts of different windows may cover each other, as a pop-up does.
      if (a.window != b.window || !Overlap(a.rect, b.rect)) continue;
      overlaps += std::string(overlaps.empty() ? "" : ", ") + "[\"" + Escape(a.path) + "\", \"" + Escape(b.path) + "\"]";
      ++r.problems;
    }
  r.json = "{\"texts\": " + std::to_string(boxes.size()) + ", \"overflows\": [" + overflows + "], \"overlaps\": [" +
           overlaps + "], \"offscreen\": [" + offscreen + "]}";
  return r;
}

}  // namespace unpark
#endif

#pragma once
// Draws the UI canvases over the world: images (sprites, or a tinted rounded rectangle while a
// sprite has no pixels), fill images (horizontal, vertical, radial) and texts, in canvas order,
// parents before children, laid out in canvas units and scaled to the screen. A node's scale and
// rotation turn it and its children about its pivot. A scroll view clips its children.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/backend/sdl/FrameHash.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/ui/Rect.h"

namespace unpark {

class Node;
class UIImage;
class UIText;

class UiRenderer {
 public:
  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();
  bool Init();
  void Render(int width, int height);
  // The digest of what Render would draw now (same digest, same picture); draws nothing.
  uint64_t Digest(int width, int height);
  int lastWidgetCount() const { return widgets_; }

 private:
  // 2-D affine map from canvas units to screen pixels: p' = (a*x + c*y + e, b*x + d*y + f).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine operator*(const Affine& o) const {
      return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.e + c * o.f + e,
              b * o.e + d * o.f + f};
    }
  };
  void Walk(Node* n, const UIRect& parentRect, const Affine& m);
  std::vector<Node*> Canvases() const;
  void HashImage(const UIImage& img, const UIRect& r, const Affine& m);
  void HashText(const UIText& t, const UIRect& r, const Affine& m);
  void DrawImage(const UIImage& img, const UIRect& r, const Affine& m);
  void DrawText(const UIText& t, const UIRect& r, const Affine& m);
  void ApplyClip();
  void Quad(const UIRect& r, const Affine& m, float u0, float v0, float u1, float v1);

  GlProgram prog_;
  GLuint vao_ = 0, vbo_ = 0;
  SpriteTextures sprites_;
  TextTextures texts_;
  float scale_ = 1;
  // The scissor box in screen pixels that scroll views above the current node leave.
  struct ClipBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  ClipBox clip_;
  int width_ = 0, height_ = 0;
  FrameHash* hash_ = nullptr;  // set while Digest walks: the walk hashes instead of drawing
  int widgets_ = 0;
};

}  // namespace unpark

/*
 * Draws the UI canvases over the frame, or hashes what would be drawn. Render and Digest both take
 * the ordered list from Canvases and send each canvas through Walk, which works out rects and
 * transforms down the tree and hands images and texts to the Draw methods, or to the Hash methods
 * while hash_ is set. Each drawn widget is one Quad, shaped by uniforms in a single shader. clip_
 * holds the current scroll clipping and changes as Walk enters and leaves scroll views. Init must
 * have succeeded before Render.
 */
#include "engine/backend/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace unpark {
namespace {

// Positions arrive in pixels with y up and are mapped to -1..1: x = 960 on a 1920 wide screen
// becomes 0. aLocal runs 0..1 over the quad, for the fragment shader's fills and shapes.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 flat colour, 1 sprite texture, 2 placeholder (rounded, shaded, outlined), 3 text.
const char* kUiFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
uniform sampler2D uTex;
uniform int uMode;
uniform vec4 uColor;
uniform vec2 uSizePx;
uniform float uRadius;
uniform vec4 uClip;
uniform vec4 uRadial;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
  if (vLocal.x < uClip.x || vLocal.y < uClip.y || vLocal.x > uClip.z || vLocal.y > uClip.w) discard;
  if (uRadial.w > 0.5) {
    vec2 p = vLocal - 0.5;
    float a = atan(p.y, p.x);
    float d = uRadial.z > 0.5 ? uRadial.y - a : a - uRadial.y;
    d = mod(d + 2.0 * TAU, TAU);
    if (d > uRadial.x * TAU) discard;
  }
  vec4 c = uColor;
  if (uMode == 1) {
    c *= texture(uTex, vUv);
  } else if (uMode == 3) {
    c.a *= texture(uTex, vUv).a;
  } else if (uMode == 2) {
    vec2 p = (vLocal - 0.5) * uSizePx;
    vec2 q = abs(p) - (0.5 * uSizePx - vec2(uRadius));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    float edge = clamp(0.5 - dist, 0.0, 1.0);
    float rim = clamp(dist + 2.5, 0.0, 1.0);
    vec3 shade = c.rgb * (0.92 + 0.16 * vLocal.y);
    c.rgb = mix(shade, c.rgb * 0.72, rim);
    c.a *= edge;
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Init's attribute offsets 0, 8 and 16 follow this order of floats; change them together.
struct UiVertex {
  float x, y, lx, ly, u, v;
};

// Stops at the first canvas on a branch. A canvas nested in another is reached by Walk as part of
// the outer one, so its own sortOrder does not place it.
void CollectCanvases(Node* n, std::vector<Node*>& out) {
  if (!n->activeSelf()) return;
  if (n->GetComponent<Canvas>()) {
    out.push_back(n);
    return;
  }
  for (int i = 0; i < n->childCount(); ++i) CollectCanvases(n->child(i), out);
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init() {
  if (!prog_.Build("ui", kUiVertex, kUiFragment)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Room for one quad, which Quad overwrites for each draw.
  glBufferData(GL_ARRAY_BUFFER, sizeof(UiVertex) * 4, nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
  glBindVertexArray(0);
  return true;
}

// Expects the program, the vertex array, the uniforms and any texture to be set already. The
// corners go bottom-left, bottom-right, top-left, top-right, as a triangle strip needs; going
// round the rect would leave a gap and an overlap.
void UiRenderer::Quad(const UIRect& r, const Affine& m, float u0, float v0, float u1, float v1) {
  Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.w, r.y});
  Vec2 p2 = m.Apply({r.x + r.w, r.y + r.h}), p3 = m.Apply({r.x, r.y + r.h});
  // Texture v runs down from the image's top; the rect's y runs up.
  UiVertex v[4] = {{p0.x, p0.y, 0, 0, u0, v1}, {p1.x, p1.y, 1, 0, u1, v1}, {p3.x, p3.y, 0, 1, u0, v0},
                   {p2.x, p2.y, 1, 1, u1, v0}};
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(v), v);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void UiRenderer::DrawImage(const UIImage& img, const UIRect& r, const Affine& m) {
  Color c = img.color;
  float alpha = c.a * img.alpha;
  if (alpha <= 0.002f || r.w <= 0 || r.h <= 0) return;
  ++widgets_;
  float clip[4] = {0, 0, 1, 1};
  float radial[4] = {0, 0, 0, 0};
  // A partial fill leaves the quad and its uv whole and lets the shader discard the rest, so the
  // art is not squeezed. Horizontal with amount 0.25 and origin 1 sets clip[0] to 0.75 and keeps
  // the right quarter.
  if (auto* fill = dynamic_cast<const UIFillImage*>(&img)) {
    float a = std::clamp(fill->amount, 0.0f, 1.0f);
    if (a <= 0) return;
    switch (fill->method) {
      case FillMethod::Horizontal:
        if (fill->origin == 1) clip[0] = 1 - a;
        else clip[2] = a;
        break;
      case FillMethod::Vertical:
        if (fill->origin == 1) clip[1] = 1 - a;
        else clip[3] = a;
        break;
      case FillMethod::Radial360: {
        // Start angles for bottom, right, top and left, with y up. From the top (pi/2), clockwise
        // with amount 0.25, the kept part ends at angle 0, the right side.
        static const float originAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
        radial[0] = a;
        radial[1] = originAngle[std::clamp(fill->origin, 0, 3)];
        radial[2] = fill->clockwise ? 1.0f : 0.0f;
        // A full circle turns the angle test off.
        radial[3] = a < 1 ? 1.0f : 0.0f;
        break;
      }
    }
  }
  // Uniforms keep their values between draws, so clip and radial are set even when the widget has
  // no fill.
  glUniform4fv(prog_.Loc("uClip"), 1, clip);
  glUniform4fv(prog_.Loc("uRadial"), 1, radial);
  glUniform4f(prog_.Loc("uColor"), c.r, c.g, c.b, alpha);
  SpriteTexture tex;
  UIRect drawRect = r;
  if (sprites_.Find(img.sprite, &tex)) {
    if (img.preserveAspect && tex.width > 0 && tex.height > 0) {
      // The smaller ratio makes the art fit both ways: a 50 x 50 sprite in a 200 x 100 rect gets k
      // = 2, is drawn 100 x 100 and starts 50 in from the left.
      float k = std::min(r.w / float(tex.width), r.h / float(tex.height));
      float w = float(tex.width) * k, h = float(tex.height) * k;
      drawRect = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    glUniform1i(prog_.Loc("uMode"), 1);
    glBindTexture(GL_TEXTURE_2D, tex.texture);
    Quad(drawRect, m, tex.u0, tex.v0, tex.u1, tex.v1);
    return;
  }
  // No pixels: a plain colour for an image without a sprite, a soft rounded card for a sprite
  // whose art is not there yet.
  Vec2 ex = m.Apply({r.x + r.w, r.y}) - m.Apply({r.x, r.y});
  Vec2 ey = m.Apply({r.x, r.y + r.h}) - m.Apply({r.x, r.y});
  // Lengths after the transform are screen pixels, so the shader's rounding and outline keep their
  // pixel width at any scale.
  float wpx = ex.Length(), hpx = ey.Length();
  glUniform2f(prog_.Loc("uSizePx"), wpx, hpx);
  // A radial fill without art is a dial: draw it as a disc.
  bool dial = radial[3] > 0.5f || (dynamic_cast<const UIFillImage*>(&img) &&
                                   static_cast<const UIFillImage&>(img).method == FillMethod::Radial360);
  glUniform1f(prog_.Loc("uRadius"), std::min(wpx, hpx) * (dial ? 0.5f : 0.2f));
  glUniform1i(prog_.Loc("uMode"), img.sprite.empty() ? 0 : 2);
  Quad(drawRect, m, 0, 0, 1, 1);
}

void UiRenderer::DrawText(const UIText& t, const UIRect& r, const Affine& m) {
  float alpha = t.color.a * t.alpha;
  if (t.text.empty() || alpha <= 0.002f) return;
  // Rasterise at the size the text takes on screen, so that it stays sharp at any window size.
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  int px = int(std::lround(t.fontSize * sx));
  // Also guards the divisions by sx below, since a zero scale gives px = 0.
  if (px < 2) return;
  int col = 1, row = 1;  // 0 left/bottom, 1 centre, 2 right/top
  switch (t.align) {
    case TextAlign::TopLeft: col = 0; row = 2; break;
    case TextAlign::Top: row = 2; break;
    case TextAlign::TopRight: col = 2; row = 2; break;
    case TextAlign::Left: col = 0; break;
    case TextAlign::Center: break;
    case TextAlign::Right: col = 2; break;
    case TextAlign::BottomLeft: col = 0; row = 0; break;
    case TextAlign::Bottom: row = 0; break;
    case TextAlign::BottomRight: col = 2; row = 0; break;
  }
  TextHAlign ha = col == 0 ? TextHAlign::Left : (col == 2 ? TextHAlign::Right : TextHAlign::Center);
  // 0 would mean no wrapping, so a very narrow rect still asks for 1 pixel.
  int wrapPx = t.wrap ? std::max(1, int(r.w * sx)) : 0;
  TextTexture tex;
  if (!texts_.Get(t.text, px, t.bold, wrapPx, ha, &tex)) return;
  ++widgets_;
  // Back to the rect's units, because Quad applies m again. With sx = 1.5, a font size of 20 is
  // rendered at 30 pixels; a texture 90 wide becomes 60 units and covers 90 pixels on screen, one
  // texel each.
  float w = float(tex.width) / sx, h = float(tex.height) / sx;
  float x = col == 0 ? r.x : (col == 2 ? r.x + r.w - w : r.x + (r.w - w) * 0.5f);
  float y = row == 0 ? r.y : (row == 2 ? r.y + r.h - h : r.y + (r.h - h) * 0.5f);
  float clip[4] = {0, 0, 1, 1}, radial[4] = {0, 0, 0, 0};
  glUniform4fv(prog_.Loc("uClip"), 1, clip);
  glUniform4fv(prog_.Loc("uRadial"), 1, radial);
  glUniform4f(prog_.Loc("uColor"), t.color.r, t.color.g, t.color.b, alpha);
  glUniform1i(prog_.Loc("uMode"), 3);
  glBindTexture(GL_TEXTURE_2D, tex.texture);
  Quad({x, y, w, h}, m, 0, 0, 1, 1);
}

// A node's own widgets come before its children, and children go in order, so later ones cover
// earlier ones; there is no depth test. A node with neither Canvas nor RectTransform takes its
// parent's rect.
void UiRenderer::Walk(Node* n, const UIRect& parentRect, const Affine& parentM) {
  if (!n->activeSelf() || n->destroyed()) return;
  UIRect r = parentRect;
  if (auto* c = n->GetComponent<Canvas>()) r = c->Rect();
  else if (auto* rt = n->GetComponent<RectTransform>()) r = rt->ComputeRect(parentRect);
  Affine m = parentM;
  Vec3 s = n->localScale;
  float rot = n->localEulerAngles().z;
  // A canvas node's own scale and rotation are ignored.
  if (!n->GetComponent<Canvas>() && (s.x != 1 || s.y != 1 || std::fabs(rot) > 1e-4f)) {
    Vec2 pivot{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    if (auto* rt = n->GetComponent<RectTransform>()) pivot = {r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
    float cs = std::cos(rot * kDeg2Rad), sn = std::sin(rot * kDeg2Rad);
    Affine local{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
    // The translation puts the pivot back where it was: scaling by 2 moves a pivot at x = 10 to
    // 20, so e = -10.
    Vec2 moved = local.Apply(pivot);
    local.e = pivot.x - moved.x;
    local.f = pivot.y - moved.y;
    m = parentM * local;
  }
  if (m.a == 0 && m.b == 0) return;  // scaled to nothing
  // Drawing and hashing share this walk, so both see the same widgets, rects and order.
  for (const auto& comp : n->components()) {
    if (auto* img = dynamic_cast<UIImage*>(comp.get())) hash_ ? HashImage(*img, r, m) : DrawImage(*img, r, m);
    else if (auto* txt = dynamic_cast<UIText*>(comp.get())) hash_ ? HashText(*txt, r, m) : DrawText(*txt, r, m);
  }
  if (n->GetComponent<ScrollView>()) {
    // A scroll view clips its content to its own rect (its bounding box on screen).
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& q : c) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    ClipBox saved = clip_;
    // Intersected with the outer box, so a nested scroll view can only narrow the clip. Two boxes
    // that do not meet give x1 below x0, which ApplyClip turns into an empty scissor.
    clip_ = {std::max(clip_.x0, x0), std::max(clip_.y0, y0), std::min(clip_.x1, x1), std::min(clip_.y1, y1)};
    // While hashing nothing is drawn: the clip box is part of the picture, the GL state is not touched.
    if (hash_) hash_->Value(clip_);
    else ApplyClip();
    for (int i = 0; i < n->childCount(); ++i) Walk(n->child(i), r, m);
    // Siblings that follow must get the outer box back, in GL as well as in clip_.
    clip_ = saved;
    if (!hash_) ApplyClip();
    return;
  }
  for (int i = 0; i < n->childCount(); ++i) Walk(n->child(i), r, m);
}

void UiRenderer::ApplyClip() {
  if (clip_.x0 <= 0 && clip_.y0 <= 0 && clip_.x1 >= float(width_) && clip_.y1 >= float(height_)) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outwards so that partly covered pixels stay: 10.4 to 20.2 gives x = 10 and w = 11.
  // glScissor counts y from the bottom, as the UI does, so nothing is flipped, and it rejects
  // negative sizes, hence the max with 0.
  int x = int(std::floor(clip_.x0)), y = int(std::floor(clip_.y0));
  int w = std::max(0, int(std::ceil(clip_.x1)) - x), h = std::max(0, int(std::ceil(clip_.y1)) - y);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
}

std::vector<Node*> UiRenderer::Canvases() const {
  std::vector<Node*> canvases;
  CollectCanvases(Scenes::Persistent().root(), canvases);
  CollectCanvases(Scenes::Active().root(), canvases);
  // The sort is stable: at equal sortOrder the active scene's canvases stay after the persistent
  // ones and are drawn over them.
  std::stable_sort(canvases.begin(), canvases.end(), [](Node* a, Node* b) {
    return a->GetComponent<Canvas>()->sortOrder < b->GetComponent<Canvas>()->sortOrder;
  });
  return canvases;
}

// Has to cover what DrawImage reads from the widget; a property left out could change the picture
// without changing the digest.
void UiRenderer::HashImage(const UIImage& img, const UIRect& r, const Affine& m) {
  FrameHash& h = *hash_;
  h.Value(r);
  h.Value(m);
  h.Value(img.color);
  h.Value(img.alpha);
  h.Value(img.preserveAspect);
  h.Text(img.sprite);
  if (auto* fill = dynamic_cast<const UIFillImage*>(&img)) {
    h.Value(fill->method);
    h.Value(fill->origin);
    h.Value(fill->amount);
    h.Value(fill->clockwise);
  }
}

// The same rule ties this to DrawText: a new text property that affects drawing belongs here too.
void UiRenderer::HashText(const UIText& t, const UIRect& r, const Affine& m) {
  FrameHash& h = *hash_;
  h.Value(r);
  h.Value(m);
  h.Value(t.color);
  h.Value(t.alpha);
  h.Value(t.fontSize);
  h.Value(t.align);
  h.Value(t.wrap);
  h.Value(t.bold);
  h.Text(t.text);
}

uint64_t UiRenderer::Digest(int width, int height) {
  FrameHash h;
  h.Value(width);
  h.Value(height);
  // Switches Walk to hashing. It points at a local, so it must be null again before returning, or
  // the next Render would hash into a dead object.
  hash_ = &h;
  const float scale = Canvas::ScaleFactor(float(width), float(height));
  for (Node* c : Canvases()) {
    // The node's address is mixed in, so digests compare only within one run.
    h.Value(c);
    Walk(c, c->GetComponent<Canvas>()->Rect(), Affine{scale, 0, 0, scale, 0, 0});
  }
  hash_ = nullptr;
  return h.digest();
}

void UiRenderer::Render(int width, int height) {
  widgets_ = 0;
  std::vector<Node*> canvases = Canvases();
  if (!canvases.empty()) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended with GL_ONE so that the target's coverage adds up: 0.5 over an opaque pixel
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glUniform calls act on the program in use, so this comes before them.
    prog_.Use();
    glUniform2f(prog_.Loc("uScreen"), float(width), float(height));
    glUniform1i(prog_.Loc("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    scale_ = Canvas::ScaleFactor(float(width), float(height));
    width_ = width;
    height_ = height;
    // Starts at the whole window, which ApplyClip recognises by width_ and height_ and answers by
    // turning the scissor off.
    clip_ = {0, 0, float(width), float(height)};
    Affine m{scale_, 0, 0, scale_, 0, 0};
    for (Node* c : canvases) Walk(c, c->GetComponent<Canvas>()->Rect(), m);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }
  // Runs even with no canvases, so that unused textures still age, and only after the draws, since
  // it may delete textures Find and Get handed out.
  texts_.EndFrame();
  sprites_.EndFrame();
}

}  // namespace unpark

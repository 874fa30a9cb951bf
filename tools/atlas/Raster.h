#pragma once
// A small RGBA canvas that draws shapes from signed distances, which gives anti-aliased edges for
// free: a pixel's coverage is how far its centre lies inside the edge, clamped to one pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace atlas {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
inline Color Rgb(uint32_t hex, float a = 1) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
inline Color Shade(Color c, float k) {  // k < 1 darker, > 1 lighter
  auto f = [&](float v) { return std::clamp(k < 1 ? v * k : v + (1 - v) * (k - 1), 0.0f, 1.0f); };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

struct P {
  float x, y;
};

// Signed distance (pixels, negative inside) of a point to a shape.
using Sdf = std::function<float(float, float)>;

inline Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
inline Sdf Ellipse(float cx, float cy, float rx, float ry) {
  // Good enough near the edge for the gentle ellipses drawn here.
  return [=](float x, float y) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::hypot(dx, dy);
    return (k - 1) * std::min(rx, ry);
  };
}
inline Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
inline Sdf Segment(P a, P b, float halfWidth) {
  return [=](float x, float y) {
    float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return std::hypot(px - bx * h, py - by * h) - halfWidth;
  };
}
inline Sdf Polygon(std::vector<P> v) {
  return [v = std::move(v)](float x, float y) {
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      float wx = x - v[i].x, wy = y - v[i].y;
      float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      float bx = wx - ex * h, by = wy - ey * h;
      d = std::min(d, bx * bx + by * by);
      bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
inline Sdf Star(float cx, float cy, float outer, float inner, int points = 5, float rotDeg = -90) {
  std::vector<P> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotDeg + i * 180.0f / points) * 3.14159265f / 180.0f;
    float r = i % 2 ? inner : outer;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(std::move(v));
}
inline Sdf Ring(float cx, float cy, float r, float halfWidth) {
  return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}
inline Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
inline Sdf Minus(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
inline Sdf Grow(Sdf a, float by) {
  return [=](float x, float y) { return a(x, y) - by; };
}
inline Sdf Intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// The shape's outline, `halfWidth` either side of its edge.
inline Sdf Shell(Sdf a, float halfWidth) {
  return [=](float x, float y) { return std::abs(a(x, y)) - halfWidth; };
}
// A polyline with round joints.
inline Sdf Path(const std::vector<P>& pts, float halfWidth) {
  Sdf s = Segment(pts[0], pts[1], halfWidth);
  for (size_t i = 2; i < pts.size(); ++i) s = Union(s, Segment(pts[i - 1], pts[i], halfWidth));
  return s;
}

class Canvas {
 public:
  // Starts clear: a default Color is opaque black, which would put every picture on a black card.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Color{0, 0, 0, 0}) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Paints the shape; colour may vary over the canvas (a gradient).
  void Fill(const Sdf& s, const std::function<Color(float, float)>& color) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float fx = x + 0.5f, fy = y + 0.5f;
        float cover = std::clamp(0.5f - s(fx, fy), 0.0f, 1.0f);
        if (cover <= 0) continue;
        Color c = color(fx, fy);
        Blend(x, y, c, cover * c.a);
      }
  }
  void Fill(const Sdf& s, Color c) {
    Fill(s, [c](float, float) { return c; });
  }
  // Fill with a darker rim of `width` pixels: the way most of the game's pictures are outlined.
  void Outlined(const Sdf& s, Color fill, float width, Color rim) {
    Fill(Grow(s, width), rim);
    Fill(s, fill);
  }
  // A soft-edged fill: fully opaque `feather` pixels inside the edge, fading to nothing as far
  // outside it (a shadow).
  void FillSoft(const Sdf& s, Color c, float feather) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float t = std::clamp(0.5f - s(x + 0.5f, y + 0.5f) / (2 * feather), 0.0f, 1.0f);
        float cover = t * t * (3 - 2 * t);
        if (cover > 0) Blend(x, y, c, cover * c.a);
      }
  }
  // Top-lit vertical gradient between two colours.
  void Gradient(const Sdf& s, Color top, Color bottom, float y0, float y1) {
    Fill(s, [=](float, float y) {
      float t = std::clamp((y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
      return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                   top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
    });
  }
  // A vertical smear, as of a spinning reel.
  void BlurVertical(int radius) {
    std::vector<Color> out(px_.size());
    for (int x = 0; x < w_; ++x)
      for (int y = 0; y < h_; ++y) {
        Color acc{0, 0, 0, 0};
        int n = 0;
        for (int k = -radius; k <= radius; ++k) {
          int yy = std::clamp(y + k, 0, h_ - 1);
          const Color& c = px_[static_cast<size_t>(yy * w_ + x)];
          acc.r += c.r * c.a;
          acc.g += c.g * c.a;
          acc.b += c.b * c.a;
          acc.a += c.a;
          ++n;
        }
        Color& o = out[static_cast<size_t>(y * w_ + x)];
        o.a = acc.a / n;
        if (acc.a > 0) o = {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, o.a};
      }
    px_ = std::move(out);
  }
  const Color& at(int x, int y) const { return px_[static_cast<size_t>(y * w_ + x)]; }
  void Put(int x, int y, Color c) { Blend(x, y, c, c.a); }

 private:
  void Blend(int x, int y, Color c, float a) {
    Color& d = px_[static_cast<size_t>(y * w_ + x)];
    float oa = a + d.a * (1 - a);
    if (oa <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / oa;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / oa;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / oa;
    d.a = oa;
  }
  int w_, h_;
  std::vector<Color> px_;  // straight (not premultiplied) alpha
};

}  // namespace atlas

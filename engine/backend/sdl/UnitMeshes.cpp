#include "engine/backend/sdl/UnitMeshes.h"

#include <cmath>

#include "engine/Math.h"

namespace unpark {
namespace {

uint16_t Add(MeshData& m, float px, float py, float pz, float nx, float ny, float nz) {
  m.vertices.push_back({px, py, pz, nx, ny, nz});
  return static_cast<uint16_t>(m.vertices.size() - 1);
}

// Triangles wind counter-clockwise seen from outside.
void Tri(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(MeshData& m, int segments, float y, float facing) {
  uint16_t centre = Add(m, 0, y, 0, 0, facing, 0);
  uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * float(i) / float(segments);
    Add(m, 0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, facing, 0);
  }
  for (int i = 0; i < segments; ++i) {
    auto a = static_cast<uint16_t>(first + i), b = static_cast<uint16_t>(first + (i + 1) % segments);
    // Angles grow from +x towards +z: counter-clockwise seen from below.
    if (facing > 0) Tri(m, centre, b, a);
    else Tri(m, centre, a, b);
  }
}

}  // namespace

MeshData MakeUnitBox() {
  MeshData m;
  struct Face {
    float n[3], u[3], v[3];
  };
  // u × v = n, so (−u−v, +u−v, +u+v, −u+v) runs counter-clockwise seen from outside.
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    uint16_t idx[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      float p[3];
      for (int a = 0; a < 3; ++a) p[a] = 0.5f * (f.n[a] + su[k] * f.u[a] + sv[k] * f.v[a]);
      idx[k] = Add(m, p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    Tri(m, idx[0], idx[1], idx[2]);
    Tri(m, idx[0], idx[2], idx[3]);
  }
  return m;
}

MeshData MakeUnitCylinder(int segments) {
  MeshData m;
  uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * float(i) / float(segments);
    float c = std::cos(a), s = std::sin(a);
    Add(m, 0.5f * c, -0.5f, 0.5f * s, c, 0, s);
    Add(m, 0.5f * c, 0.5f, 0.5f * s, c, 0, s);
  }
  for (int i = 0; i < segments; ++i) {
    auto b0 = static_cast<uint16_t>(first + 2 * i), t0 = static_cast<uint16_t>(b0 + 1);
    auto b1 = static_cast<uint16_t>(b0 + 2), t1 = static_cast<uint16_t>(b0 + 3);
    Tri(m, b0, t0, t1);
    Tri(m, b0, t1, b1);
  }
  Cap(m, segments, 0.5f, 1);
  Cap(m, segments, -0.5f, -1);
  return m;
}

MeshData MakeUnitSphere(int segments, int rings) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * float(r) / float(rings);  // 0 at the top
    float y = std::cos(phi), rr = std::sin(phi);
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * float(i) / float(segments);
      float x = rr * std::cos(a), z = rr * std::sin(a);
      Add(m, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
    }
  }
  int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < segments; ++i) {
      auto a = static_cast<uint16_t>(r * row + i), b = static_cast<uint16_t>(a + 1);
      auto c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
      Tri(m, a, b, d);
      Tri(m, a, d, c);
    }
  return m;
}

MeshData MakeUnitCone(int segments) {
  MeshData m;
  // Slant normal of a cone with radius 0.5 and height 1: (cos a, 0.5, sin a) normalised.
  const float k = 1.0f / std::sqrt(1.25f);
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
    float am = 0.5f * (a0 + a1);
    uint16_t p0 = Add(m, 0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0), std::cos(a0) * k, 0.5f * k, std::sin(a0) * k);
    uint16_t p1 = Add(m, 0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1), std::cos(a1) * k, 0.5f * k, std::sin(a1) * k);
    uint16_t tip = Add(m, 0, 0.5f, 0, std::cos(am) * k, 0.5f * k, std::sin(am) * k);
    Tri(m, p0, tip, p1);
  }
  Cap(m, segments, -0.5f, -1);
  return m;
}

MeshData MakeUnitQuad() {
  MeshData m;
  uint16_t a = Add(m, -0.5f, 0, 0.5f, 0, 1, 0);
  uint16_t b = Add(m, 0.5f, 0, 0.5f, 0, 1, 0);
  uint16_t c = Add(m, 0.5f, 0, -0.5f, 0, 1, 0);
  uint16_t d = Add(m, -0.5f, 0, -0.5f, 0, 1, 0);
  Tri(m, a, b, c);
  Tri(m, a, c, d);
  return m;
}

MeshData MakeUnitRoundBox(float radius, int quarter) {
  MeshData m;
  // A sphere of the corner radius cut into octants and pushed out to the box's corners: rows and
  // columns are doubled where the octant changes, so the strips between the copies are the flat
  // faces and the rounded edges.
  const float c = 0.5f - radius, step = 0.5f * kPi / float(quarter);
  struct Row { float phi, ys; };
  struct Col { float theta, xs, zs; };
  std::vector<Row> rows;
  for (int j = 0; j <= quarter; ++j) rows.push_back({float(j) * step, 1});
  for (int j = quarter; j <= 2 * quarter; ++j) rows.push_back({float(j) * step, -1});
  std::vector<Col> cols;
  const float xs[4] = {1, -1, -1, 1}, zs[4] = {1, 1, -1, -1};
  for (int q = 0; q < 4; ++q)
    for (int k = 0; k <= quarter; ++k) cols.push_back({float(q * quarter + k) * step, xs[q], zs[q]});
  for (const Row& r : rows)
    for (const Col& col : cols) {
      float nx = std::sin(r.phi) * std::cos(col.theta), ny = std::cos(r.phi), nz = std::sin(r.phi) * std::sin(col.theta);
      Add(m, radius * nx + c * col.xs, radius * ny + c * r.ys, radius * nz + c * col.zs, nx, ny, nz);
    }
  const int nc = int(cols.size());
  for (int i = 0; i + 1 < int(rows.size()); ++i)
    for (int k = 0; k < nc; ++k) {
      auto a = static_cast<uint16_t>(i * nc + k), b = static_cast<uint16_t>(i * nc + (k + 1) % nc);
      auto d = static_cast<uint16_t>(a + nc), e = static_cast<uint16_t>(b + nc);
      Tri(m, a, b, e);
      Tri(m, a, e, d);
    }
  // The flat top and bottom between the four corner points of the first and last rows.
  for (float y : {1.0f, -1.0f}) {
    uint16_t q[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) q[k] = Add(m, c * su[k], 0.5f * y, -c * sv[k] * y, 0, y, 0);
    Tri(m, q[0], q[1], q[2]);
    Tri(m, q[0], q[2], q[3]);
  }
  return m;
}

}  // namespace unpark

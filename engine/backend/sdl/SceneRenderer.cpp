#include "engine/backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Lighting.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/FrameHash.h"
#include "engine/backend/sdl/MaterialOverlays.h"
#include "engine/backend/sdl/SceneShaders.h"
#include "engine/backend/sdl/UnitMeshes.h"
#include "engine/model/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace unpark {
namespace {

unsigned Pack(const float c[4]) {
  auto b = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return b(c[0]) | (b(c[1]) << 8) | (b(c[2]) << 16) | (b(c[3]) << 24);
}

// Cofactors of the upper 3x3 transform normals like the inverse transpose, and stay usable when a
// size is zero along one axis (a flat quad).
void NormalMatrix(const Mat4& m, float out[9]) {
  auto a = [&](int r, int c) { return m.at(r, c); };
  float c[3][3];
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) {
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (col + 1) % 3, c2 = (col + 2) % 3;
      c[r][col] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  float det = a(0, 0) * c[0][0] + a(0, 1) * c[0][1] + a(0, 2) * c[0][2];
  float sign = det < 0 ? -1.0f : 1.0f;
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) out[r * 3 + col] = c[r][col] * sign;  // row r: normal'_r
}

float Det3(const Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

Mat4 LightView(Vec3 dir, Vec3 centre) {
  Vec3 f = dir.Normalized();
  Vec3 upHint = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Vec3 r = Vec3::Cross(upHint, f).Normalized();
  Vec3 u = Vec3::Cross(f, r);
  Vec3 back = -f;
  Mat4 v;
  const Vec3 rows[3] = {r, u, back};
  for (int i = 0; i < 3; ++i) {
    v.at(i, 0) = rows[i].x;
    v.at(i, 1) = rows[i].y;
    v.at(i, 2) = rows[i].z;
    v.at(i, 3) = -Vec3::Dot(rows[i], centre);
  }
  return v;
}

// 16 bits of light depth are plenty over the light's slice (tens of units): half the memory of 24
// (which takes 32), so the shadow pass writes and the lit passes read half as many bytes.
constexpr GLenum kShadowFormat = GL_DEPTH_COMPONENT16;

// Pieces at least this big (squared size, as Instance::extent) are the ground, road and grass.
constexpr float kMatteExtent = 60.0f;

}  // namespace

bool SceneRenderer::SeesAboveGround(const Mat4& invViewProj) {
  // The directions at or below kGroundBelow form a cone narrower than a half-space, which is
  // convex: when the view's corner rays lie in it, every ray between them does too.
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      float wa = 1, wb = 1;
      const Vec3 a = invViewProj.Project({x, y, -1}, &wa), b = invViewProj.Project({x, y, 1}, &wb);
      if ((b / wb - a / wa).Normalized().y > kGroundBelow) return true;
    }
  return false;
}

float SceneRenderer::FarthestSeen(const Mat4& invViewProj, Vec3 eye, float floorY) {
  // What the view shows above the floor lies in the frustum cut by the floor's plane, a convex
  // body: its farthest point from the eye is one of its corners, which are the near corners, the
  // points where the edge rays cross the floor, and the far corners (taken whole when any edge
  // ray stays above the floor up to them).
  float farthest = 0, farCorners = 0;
  bool reachesFar = false;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      float wa = 1, wb = 1;
      const Vec3 ah = invViewProj.Project({x, y, -1}, &wa), bh = invViewProj.Project({x, y, 1}, &wb);
      const Vec3 a = ah / wa, b = bh / wb;
      farCorners = std::max(farCorners, Vec3::Distance(eye, b));
      farthest = std::max(farthest, Vec3::Distance(eye, a));
      if (b.y >= floorY) {
        reachesFar = true;
      } else if (a.y >= floorY) {
        const Vec3 cross = a + (b - a) * ((a.y - floorY) / (a.y - b.y));
        farthest = std::max(farthest, Vec3::Distance(eye, cross));
      }
    }
  return reachesFar ? std::max(farthest, farCorners) : farthest;
}

SceneRenderer::~SceneRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

bool SceneRenderer::Init(int shadowMapSize) {
  shadowSize_ = shadowMax_ = std::clamp(shadowMapSize, 256, 8192);
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment)) return false;
  auto matte = [](std::string src) { return src.insert(src.find('\n') + 1, "#define MATTE\n"); };
  if (!matte_.Build("lit-matte", matte(shaders::kLitVertex).c_str(), matte(shaders::kLitFragment).c_str()))
    return false;
  auto clear = [&](std::string src) { return matte(src).insert(src.find('\n') + 1, "#define NO_HAZE\n"); };
  if (!matteClear_.Build("lit-matte-clear", clear(shaders::kLitVertex).c_str(), clear(shaders::kLitFragment).c_str()))
    return false;
  if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) return false;

  const MeshData data[kMeshCount] = {MakeUnitBox(),         MakeUnitCylinder(),      MakeUnitSphere(),
                                     MakeUnitCone(),        MakeUnitQuad(),          MakeUnitRoundBox(),
                                     MakeUnitCylinder(10),  MakeUnitSphere(10, 6),   MakeUnitRoundBox(0.15f, 1)};
  for (int k = 0; k < kMeshCount; ++k) {
    for (const MeshVertex& v : data[k].vertices) {
      meshes_[k].pos.insert(meshes_[k].pos.end(), {v.px, v.py, v.pz});
      meshes_[k].normal.insert(meshes_[k].normal.end(), {v.nx, v.ny, v.nz});
    }
    meshes_[k].indices = data[k].indices;
  }
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, emissive)));
  glBindVertexArray(0);
  glGenVertexArrays(1, &skyVao_);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, kShadowFormat, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
  return true;
}

void SceneRenderer::AddShape(Kind kind, const Mat4& world, Vec3 offset, Vec3 size, const float color[4],
                             const float emissive[4], bool castShadow) {
  // Only what the frame's digest reads is worked out here; the rest waits for a frame that is drawn
  // (Finish), as most frames of a still screen are not.
  Instance inst;
  inst.kind = kind;
  inst.model = world * Mat4::TRS(offset, Quat{}, size);
  inst.color = Pack(color);
  inst.emissive = Pack(emissive);
  inst.castShadow = castShadow;
  (color[3] < 0.999f ? transparent_ : opaque_).push_back(inst);
}

void SceneRenderer::Finish(Instance& inst, Vec3 camPos) {
  NormalMatrix(inst.model, inst.normal);
  const float* m = inst.model.m;
  inst.extent = m[0] * m[0] + m[1] * m[1] + m[2] * m[2] + m[4] * m[4] + m[5] * m[5] + m[6] * m[6] + m[8] * m[8] +
                m[9] * m[9] + m[10] * m[10];
  inst.depth = Vec3::Distance({m[12], m[13], m[14]}, camPos);
  inst.bottom = m[13] - 0.5f * (std::fabs(m[1]) + std::fabs(m[5]) + std::fabs(m[9]));  // unit meshes span ±0.5
}

void SceneRenderer::Collect(Node* n, const Mat4& parentWorld, float time) {
  if (!n->activeSelf() || n->destroyed()) return;
  // Both classes are final: comparing the type is enough, and much cheaper than a cast on the
  // thousand nodes every frame's digest walks.
  const auto& components = n->components();
  bool shows = false;
  for (const auto& c : components) {
    if (typeid(*c) == typeid(Canvas)) return;  // UI trees are drawn by the UI pass
    shows = shows || typeid(*c) == typeid(MeshRenderer);
  }
  // Most nodes are empty leaves (anchors, sounds, timers): no matrix to work out for them.
  if (!shows && n->childCount() == 0) return;
  Mat4 world = parentWorld * n->localMatrix();
  for (const auto& c : components) {
    if (typeid(*c) != typeid(MeshRenderer)) continue;
    auto* mr = static_cast<MeshRenderer*>(c.get());
    if (!mr->visible) continue;
    float color[4] = {mr->color.r, mr->color.g, mr->color.b, mr->color.a};
    float emissive[4] = {0, 0, 0, 0};
    const MaterialOverlay* ov = MaterialOverlays::Find(mr->overlayMaterial);
    if (!ov) ov = MaterialOverlays::Find(mr->material);
    if (ov) {
      color[0] *= ov->tint.r;
      color[1] *= ov->tint.g;
      color[2] *= ov->tint.b;
      float k = ov->pulseHz > 0 ? 0.55f + 0.45f * std::sin(time * ov->pulseHz * 2 * kPi) : 1.0f;
      emissive[0] = ov->emissive.r * k;
      emissive[1] = ov->emissive.g * k;
      emissive[2] = ov->emissive.b * k;
    }
    Vec3 s = mr->size;
    bool sh = mr->castShadow;
    switch (mr->kind) {
      case PrimitiveKind::Box: AddShape(kBox, world, {}, s, color, emissive, sh); break;
      case PrimitiveKind::Cylinder: AddShape(kCylinder, world, {}, s, color, emissive, sh); break;
      case PrimitiveKind::Sphere: AddShape(kSphere, world, {}, s, color, emissive, sh); break;
      case PrimitiveKind::Cone: AddShape(kCone, world, {}, s, color, emissive, sh); break;
      case PrimitiveKind::Quad: AddShape(kQuad, world, {}, s, color, emissive, sh); break;
      case PrimitiveKind::RoundBox: AddShape(kRoundBox, world, {}, s, color, emissive, sh); break;
      case PrimitiveKind::Capsule: {
        // A body with round ends: the ends keep the cross-section's size, the body takes the rest.
        float r = 0.5f * std::min(s.x, s.z);
        float body = std::max(s.y - 2 * r, 0.0f);
        float endY = 0.5f * body, endH = std::min(2 * r, s.y);
        if (body > 0) AddShape(kCylinder, world, {}, {s.x, body, s.z}, color, emissive, sh);
        AddShape(kSphere, world, {0, endY, 0}, {s.x, endH, s.z}, color, emissive, sh);
        if (body > 0) AddShape(kSphere, world, {0, -endY, 0}, {s.x, endH, s.z}, color, emissive, sh);
        break;
      }
    }
  }
  for (int i = 0; i < n->childCount(); ++i) Collect(n->child(i), world, time);
}

int SceneRenderer::MeshFor(const Instance& inst, const Mat4& viewProj, float pixelsPerUnit) const {
  int coarse = inst.kind == kCylinder ? kCylinderCoarse
               : inst.kind == kSphere ? kSphereCoarse
               : inst.kind == kRoundBox ? kRoundBoxCoarse
                                        : -1;
  if (coarse < 0) return inst.kind;
  // Below this many pixels across, the coarse mesh's outline is within a pixel of the fine one.
  constexpr float kCoarseBelowPixels = 40.0f;
  const float* m = inst.model.m;
  const float w = viewProj.at(3, 0) * m[12] + viewProj.at(3, 1) * m[13] + viewProj.at(3, 2) * m[14] + viewProj.at(3, 3);
  if (w <= 1e-4f) return inst.kind;
  const float across = std::sqrt(inst.extent) * pixelsPerUnit / w;
  return across < kCoarseBelowPixels ? coarse : inst.kind;
}

void SceneRenderer::Append(const Instance& inst, int meshIndex, std::vector<unsigned>& indices, FrameHash& casterHash) {
  const MeshCpu& mesh = meshes_[meshIndex];
  const unsigned base = unsigned(vertices_.size());
  const float* m = inst.model.m;
  const float* nm = inst.normal;
  const size_t count = mesh.pos.size() / 3;
  for (size_t i = 0; i < count; ++i) {
    const float x = mesh.pos[i * 3], y = mesh.pos[i * 3 + 1], z = mesh.pos[i * 3 + 2];
    const float a = mesh.normal[i * 3], b = mesh.normal[i * 3 + 1], c = mesh.normal[i * 3 + 2];
    vertices_.push_back({m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                         m[2] * x + m[6] * y + m[10] * z + m[14], nm[0] * a + nm[1] * b + nm[2] * c,
                         nm[3] * a + nm[4] * b + nm[5] * c, nm[6] * a + nm[7] * b + nm[8] * c, inst.color,
                         inst.emissive});
  }
  for (unsigned short i : mesh.indices) indices.push_back(base + i);
  if (inst.castShadow) {
    casterHash.Value(meshIndex);
    casterHash.Value(inst.model.m);
    const bool closed = inst.kind != kQuad && Det3(inst.model) > 0;
    std::vector<unsigned>& casters = closed ? casterIdx_ : openCasterIdx_;
    for (unsigned short i : mesh.indices) casters.push_back(base + i);
  }
}

void SceneRenderer::FitShadowMap(int viewPixels) {
  // One shadow texel per two pixels along the view's longer side: a smaller view (a small window,
  // or one scaled down to keep the frame budget) clears and fills a smaller map. The bilinear
  // compare softens edges over a texel, and the shadows are soft anyway: a map of one texel per
  // pixel looks the same at four times the texels to fill and read. Not rounded up to a power of
  // two, which would fill up to four times the texels again.
  const int want = std::clamp(viewPixels / 2, 256, shadowMax_);
  if (want == shadowSize_ || !shadowTex_) return;
  shadowSize_ = want;
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, kShadowFormat, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
}

bool SceneRenderer::FitShadow(const Camera& cam, Vec3 lightDir, Mat4* lightViewProj, bool* mirrored) {
  // The ground the camera sees, up to the shadow distance, plus where casters standing on it up to
  // a few units high throw their shadows from.
  const float maxDist = std::max(1.0f, RenderSettings::Get().shadowDistance);
  const float casterHeight = 4.0f;
  const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
  std::vector<Vec3> pts;
  const int steps = 4;
  for (int iy = 0; iy <= steps; ++iy)
    for (int ix = 0; ix <= steps; ++ix) {
      if (iy != 0 && iy != steps && ix != 0 && ix != steps) continue;
      Ray r = cam.ScreenPointToRay({float(w) * float(ix) / steps, float(h) * float(iy) / steps});
      float d = maxDist, hit = 0;
      if (r.IntersectPlaneY(0, &hit)) d = std::min(d, hit);
      Vec3 p = r.GetPoint(d);
      p.y = std::max(p.y, 0.0f);
      pts.push_back(p);
    }
  Vec3 centre{};
  for (Vec3 p : pts) centre += p;
  centre = centre / float(pts.size());
  Vec3 L = lightDir.Normalized();
  float climb = casterHeight / std::max(0.2f, std::fabs(L.y));
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) pts.push_back(pts[i] - L * climb);
  Mat4 view = LightView(L, centre);
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (Vec3 p : pts) {
    Vec3 q = view.TransformPoint(p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
  }
  if (hi.x - lo.x < 1e-3f || hi.y - lo.y < 1e-3f) return false;
  // Snap the box to whole texels so that shadow edges do not crawl as the camera moves.
  float size = std::max(hi.x - lo.x, hi.y - lo.y);
  float texel = size / float(shadowSize_);
  size += 2 * texel;
  auto snap = [&](float v) { return std::floor(v / texel) * texel; };
  float x0 = snap(0.5f * (lo.x + hi.x) - 0.5f * size), y0 = snap(0.5f * (lo.y + hi.y) - 0.5f * size);
  // View space looks down −z: near is −hi.z, far is −lo.z; margins take casters outside the slice.
  Mat4 proj = Mat4::Orthographic(x0, x0 + size, y0, y0 + size, -hi.z - 30.0f, -lo.z + 5.0f);
  *lightViewProj = proj * view;
  *mirrored = Det3(view) < 0;
  return true;
}

uint64_t SceneRenderer::Prepare(float time) {
  opaque_.clear();
  transparent_.clear();
  Camera* cam = Camera::main();
  const RenderSettings& rs = RenderSettings::Get();
  FrameHash h;
  h.Value(Screen::width());
  h.Value(Screen::height());
  h.Value(rs);
  if (!cam || !cam->node()) return h.digest();
  Mat4 viewProj = cam->viewProjection();
  Vec3 camPos = cam->node()->position();
  h.Value(viewProj.m);
  h.Value(camPos);
  h.Value(cam->node()->forward());
  if (DirectionalLight* light = DirectionalLight::main()) {
    h.Value(light->direction());
    h.Value(light->color);
    h.Value(light->intensity);
    h.Value(light->shadowStrength);
    h.Value(light->castShadows);
  }
  Collect(Scenes::Persistent().root(), Mat4{}, time);
  Collect(Scenes::Active().root(), Mat4{}, time);
  for (const auto* list : {&opaque_, &transparent_}) {
    h.Value(list->size());
    for (const Instance& i : *list) {
      h.Value(i.kind);
      h.Value(i.model.m);
      h.Value(i.color);
      h.Value(i.emissive);
      h.Value(i.castShadow);
    }
  }
  return h.digest();
}

void SceneRenderer::Draw(int width, int height) {
  stats_ = {};
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  Camera* cam = Camera::main();
  const RenderSettings& rs = RenderSettings::Get();
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClearColor(rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b, 1);
  if (!cam || !cam->node()) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Mat4 viewProj = cam->viewProjection();
  const Mat4 invViewProj = viewProj.Inverse();
  // The sky pass fills every pixel the world leaves, so then only depth needs clearing. A view
  // that looks down on the ground everywhere sees only the sky pass's flat ground colour: a clear
  // to that colour costs far less than the pass.
  const bool sky = SeesAboveGround(invViewProj);
  if (sky) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  Vec3 camPos = cam->node()->position();
  FitShadowMap(std::max(width, height));
  for (auto* list : {&opaque_, &transparent_})
    for (Instance& i : *list) Finish(i, camPos);
  // Small pieces first and big ground planes last, so that early depth tests spare most of the
  // ground; transparent ones far to near.
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const Instance& a, const Instance& b) { return a.extent < b.extent; });
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Instance& a, const Instance& b) { return a.depth > b.depth; });
  vertices_.clear();
  opaqueIdx_.clear();
  transparentIdx_.clear();
  casterIdx_.clear();
  openCasterIdx_.clear();
  // Pixels per world unit at clip w = 1, along the buffer's height.
  const float pixelsPerUnit = cam->projectionMatrix().at(1, 1) * 0.5f * float(height);
  size_t matteAt = 0;
  FrameHash casters;  // what the shadow map is drawn from
  for (const Instance& i : opaque_) {
    const int mesh = MeshFor(i, viewProj, pixelsPerUnit);
    if (i.extent < kMatteExtent) matteAt = opaqueIdx_.size() + meshes_[mesh].indices.size();
    Append(i, mesh, opaqueIdx_, casters);
  }
  for (const Instance& i : transparent_) Append(i, MeshFor(i, viewProj, pixelsPerUnit), transparentIdx_, casters);
  stats_.instances = int(opaque_.size() + transparent_.size());
  allIdx_.clear();
  allIdx_.insert(allIdx_.end(), opaqueIdx_.begin(), opaqueIdx_.end());
  allIdx_.insert(allIdx_.end(), transparentIdx_.begin(), transparentIdx_.end());
  allIdx_.insert(allIdx_.end(), casterIdx_.begin(), casterIdx_.end());
  allIdx_.insert(allIdx_.end(), openCasterIdx_.begin(), openCasterIdx_.end());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(allIdx_.size() * sizeof(unsigned)), allIdx_.data(),
               GL_STREAM_DRAW);
  const size_t transparentAt = opaqueIdx_.size(), casterAt = transparentAt + transparentIdx_.size();
  const size_t openCasterAt = casterAt + casterIdx_.size();
  auto draw = [&](size_t first, size_t count) {
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(unsigned)));
    ++stats_.drawCalls;
  };

  DirectionalLight* light = DirectionalLight::main();
  Vec3 lightDir = light ? light->direction() : rs.fallbackLightDirection.Normalized();
  Mat4 lightViewProj;
  bool shadows = shadowFbo_ && !(casterIdx_.empty() && openCasterIdx_.empty()) &&
                 (!light || (light->castShadows && light->shadowStrength > 0));
  bool lightMirrored = false;
  shadows = shadows && FitShadow(*cam, lightDir, &lightViewProj, &lightMirrored);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (shadows) {
    casters.Value(lightViewProj.m);
    casters.Value(shadowSize_);
  }
  // Casters that have not moved under an unmoved light leave the map as it is: a frame where only
  // the UI or unshadowed pieces change does not draw it again.
  const bool drawShadow = shadows && (casters.digest() != shadowDigest_ || shadowDigest_ == 0);
  shadowDigest_ = drawShadow ? casters.digest() : shadows ? shadowDigest_ : 0;
  stats_.shadowDrawn = drawShadow;
  if (drawShadow) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    glUniformMatrix4fv(depth_.Loc("uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
    // The far sides of closed shapes lie behind their near sides: culling them halves the
    // rasteriser's work and leaves the map as it was.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(lightMirrored ? GL_CW : GL_CCW);
    draw(casterAt, casterIdx_.size());
    glDisable(GL_CULL_FACE);
    draw(openCasterAt, openCasterIdx_.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, width, height);
  }

  // The camera's view mirrors z, so triangles wound counter-clockwise in the world arrive clockwise.
  const float det = Det3(cam->viewMatrix());
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(det < 0 ? GL_CW : GL_CCW);

  float texelWorld = 0;
  if (shadows) texelWorld = 2.0f / std::max(1e-6f, std::fabs(lightViewProj.at(0, 0) * float(shadowSize_)));
  Vec3 toLight = -lightDir.Normalized();
  Color lc = light ? light->color : Color{1, 0.97f, 0.9f};
  float li = light ? light->intensity : 0.75f;
  auto lin = [](float v) { return v * v; };  // the shaders' gamma 2
  // Fog distances are multiples of how far the camera is from the ground point it looks at.
  float focus = 50;
  Vec3 fwd = cam->node()->forward();
  if (fwd.y < -1e-3f) focus = camPos.y / -fwd.y;
  // The haze is worked out per pixel only on the large surfaces, and only when some point in view
  // (none lies below the lowest shape) is as far as where it starts.
  float lowest = 0;
  for (const auto* list : {&opaque_, &transparent_})
    for (const Instance& i : *list) lowest = std::min(lowest, i.bottom);
  const bool hazed = rs.fogEnd > rs.fogStart && FarthestSeen(invViewProj, camPos, lowest) > rs.fogStart * focus;
  GlProgram& matte = hazed ? matte_ : matteClear_;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  for (GlProgram* p : {&matte, &lit_}) {
    GlProgram& prog = *p;
    prog.Use();
    glUniformMatrix4fv(prog.Loc("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(prog.Loc("uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
    glUniform1i(prog.Loc("uShadow"), 0);
    glUniform1f(prog.Loc("uShadowOn"), shadows ? 1.0f : 0.0f);
    glUniform1f(prog.Loc("uShadowStrength"), light ? light->shadowStrength : 0.55f);
    glUniform1f(prog.Loc("uNormalBias"), texelWorld * 1.5f);
    glUniform3f(prog.Loc("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(prog.Loc("uLightColor"), lin(lc.r) * li, lin(lc.g) * li, lin(lc.b) * li);
    glUniform3f(prog.Loc("uAmbSky"), lin(rs.ambientSky.r), lin(rs.ambientSky.g), lin(rs.ambientSky.b));
    glUniform3f(prog.Loc("uAmbGround"), lin(rs.ambientGround.r), lin(rs.ambientGround.g), lin(rs.ambientGround.b));
    glUniform3f(prog.Loc("uCamPos"), camPos.x, camPos.y, camPos.z);
    glUniform3f(prog.Loc("uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform2f(prog.Loc("uFog"), rs.fogStart * focus, rs.fogEnd * focus);
  }
  // The opaque list runs from small to large (lit_ is bound last above); the large surfaces at
  // its end take a matte shader.
  draw(0, matteAt);
  matte.Use();
  draw(matteAt, opaqueIdx_.size() - matteAt);

  // Sky after the opaque world: only where nothing was drawn (depth still at the far plane).
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  if (sky) {
    sky_.Use();
    glUniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, invViewProj.m);
    glUniform3f(sky_.Loc("uSkyTop"), rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
    glUniform3f(sky_.Loc("uSkyHorizon"), rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
    glUniform3f(sky_.Loc("uGround"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(vao_);
  }

  if (!transparentIdx_.empty()) {
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    lit_.Use();
    draw(transparentAt, transparentIdx_.size());
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace unpark

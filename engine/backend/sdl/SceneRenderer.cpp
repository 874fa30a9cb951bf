#include "engine/backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Lighting.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/MaterialOverlays.h"
#include "engine/backend/sdl/SceneShaders.h"
#include "engine/backend/sdl/UnitMeshes.h"
#include "engine/model/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace unpark {
namespace {

void SetColor(float out[4], const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

Mat4 Scaled(const Mat4& m, Vec3 offset, Vec3 s) {
  return m * Mat4::TRS(offset, Quat{}, s);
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
  // Column-major: column j holds row entries (0..2, j).
  for (int col = 0; col < 3; ++col)
    for (int r = 0; r < 3; ++r) out[col * 3 + r] = c[r][col] * sign;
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

void Upload(GLenum target, GLuint buffer, const void* data, GLsizeiptr bytes) {
  glBindBuffer(target, buffer);
  glBufferData(target, bytes, data, GL_STATIC_DRAW);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

bool SceneRenderer::Init(int shadowMapSize) {
  shadowSize_ = shadowMapSize;
  if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment)) return false;
  if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment)) return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)) return false;

  glGenBuffers(1, &instanceVbo_);
  const MeshData data[kKindCount] = {MakeUnitBox(), MakeUnitCylinder(), MakeUnitSphere(), MakeUnitCone(),
                                     MakeUnitQuad()};
  for (int k = 0; k < kKindCount; ++k) {
    Mesh& m = meshes_[k];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    Upload(GL_ARRAY_BUFFER, m.vbo, data[k].vertices.data(), GLsizeiptr(data[k].vertices.size() * sizeof(MeshVertex)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    Upload(GL_ELEMENT_ARRAY_BUFFER, m.ibo, data[k].indices.data(), GLsizeiptr(data[k].indices.size() * 2));
    m.indexCount = GLsizei(data[k].indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int a = 2; a <= 10; ++a) {
      glEnableVertexAttribArray(GLuint(a));
      glVertexAttribDivisor(GLuint(a), 1);
    }
  }
  glBindVertexArray(0);
  glGenVertexArrays(1, &skyVao_);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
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
                             const float emissive[4], bool castShadow, Vec3 camPos) {
  Instance inst;
  Mat4 m = Scaled(world, offset, size);
  std::copy(m.m, m.m + 16, inst.model);
  NormalMatrix(m, inst.normal);
  std::copy(color, color + 4, inst.color);
  std::copy(emissive, emissive + 4, inst.emissive);
  if (castShadow) casters_[kind].push_back(inst);
  if (color[3] < 0.999f) {
    Vec3 centre{m.m[12], m.m[13], m.m[14]};
    transparent_.push_back({kind, Vec3::Distance(centre, camPos), inst});
  } else {
    opaque_[kind].push_back(inst);
  }
}

void SceneRenderer::Collect(Node* n, const Mat4& parentWorld, Vec3 camPos, float time) {
  if (!n->activeSelf() || n->destroyed()) return;
  if (n->GetComponent<Canvas>()) return;  // UI trees are drawn by the UI pass
  Mat4 world = parentWorld * n->localMatrix();
  for (const auto& c : n->components()) {
    auto* mr = dynamic_cast<MeshRenderer*>(c.get());
    if (!mr || !mr->visible) continue;
    float color[4], emissive[4] = {0, 0, 0, 0};
    SetColor(color, mr->color);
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
    switch (mr->kind) {
      case PrimitiveKind::Box: AddShape(kBox, world, {}, s, color, emissive, mr->castShadow, camPos); break;
      case PrimitiveKind::Cylinder:
        AddShape(kCylinder, world, {}, s, color, emissive, mr->castShadow, camPos);
        break;
      case PrimitiveKind::Sphere: AddShape(kSphere, world, {}, s, color, emissive, mr->castShadow, camPos); break;
      case PrimitiveKind::Cone: AddShape(kCone, world, {}, s, color, emissive, mr->castShadow, camPos); break;
      case PrimitiveKind::Quad: AddShape(kQuad, world, {}, s, color, emissive, mr->castShadow, camPos); break;
      case PrimitiveKind::Capsule: {
        // A body with round ends: the ends keep the cross-section's size, the body takes the rest.
        float r = 0.5f * std::min(s.x, s.z);
        float body = std::max(s.y - 2 * r, 0.0f);
        float endY = 0.5f * body;
        float endH = std::min(2 * r, s.y);
        if (body > 0) AddShape(kCylinder, world, {}, {s.x, body, s.z}, color, emissive, mr->castShadow, camPos);
        AddShape(kSphere, world, {0, endY, 0}, {s.x, endH, s.z}, color, emissive, mr->castShadow, camPos);
        if (body > 0)
          AddShape(kSphere, world, {0, -endY, 0}, {s.x, endH, s.z}, color, emissive, mr->castShadow, camPos);
        break;
      }
    }
  }
  for (int i = 0; i < n->childCount(); ++i) Collect(n->child(i), world, camPos, time);
}

void SceneRenderer::BindInstances(GLsizeiptr offsetBytes) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(Instance);
  auto ptr = [&](size_t field) { return reinterpret_cast<void*>(offsetBytes + GLsizeiptr(field)); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, stride, ptr(offsetof(Instance, model) + size_t(c) * 16));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(GLuint(6 + c), 3, GL_FLOAT, GL_FALSE, stride, ptr(offsetof(Instance, normal) + size_t(c) * 12));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, ptr(offsetof(Instance, color)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, ptr(offsetof(Instance, emissive)));
}

bool SceneRenderer::FitShadow(const Camera& cam, Vec3 lightDir, Mat4* lightViewProj) {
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
      float d = maxDist;
      float hit = 0;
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
  float texel = std::max(hi.x - lo.x, hi.y - lo.y) / float(shadowSize_);
  auto snap = [&](float v) { return std::floor(v / texel) * texel; };
  float size = std::max(hi.x - lo.x, hi.y - lo.y) + 2 * texel;
  float x0 = snap(0.5f * (lo.x + hi.x) - 0.5f * size), y0 = snap(0.5f * (lo.y + hi.y) - 0.5f * size);
  // View space looks down −z: near is −hi.z, far is −lo.z; margins take casters outside the slice.
  Mat4 proj = Mat4::Orthographic(x0, x0 + size, y0, y0 + size, -hi.z - 30.0f, -lo.z + 5.0f);
  *lightViewProj = proj * view;
  return true;
}

void SceneRenderer::DrawShadows(const Mat4& lightViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.Use();
  glUniformMatrix4fv(depth_.Loc("uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
  GLsizeiptr offset = 0;
  for (int k = 0; k < kKindCount; ++k) {
    offset += GLsizeiptr(opaque_[k].size() * sizeof(Instance));
  }
  offset += GLsizeiptr(transparent_.size() * sizeof(Instance));
  for (int k = 0; k < kKindCount; ++k) {
    if (casters_[k].empty()) continue;
    glBindVertexArray(meshes_[k].vao);
    BindInstances(offset);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(casters_[k].size()));
    ++stats_.drawCalls;
    offset += GLsizeiptr(casters_[k].size() * sizeof(Instance));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Render(int width, int height, float time) {
  stats_ = {};
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  Camera* cam = Camera::main();
  const RenderSettings& rs = RenderSettings::Get();
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glClearColor(rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam || !cam->node()) return;

  Mat4 viewProj = cam->viewProjection();
  Vec3 camPos = cam->node()->position();
  for (int k = 0; k < kKindCount; ++k) {
    opaque_[k].clear();
    casters_[k].clear();
  }
  transparent_.clear();
  Collect(Scenes::Persistent().root(), Mat4{}, camPos, time);
  Collect(Scenes::Active().root(), Mat4{}, camPos, time);
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });

  // One upload: opaque by kind, then transparent far to near, then the shadow casters by kind.
  upload_.clear();
  for (auto& v : opaque_) upload_.insert(upload_.end(), v.begin(), v.end());
  for (auto& t : transparent_) upload_.push_back(t.inst);
  for (auto& v : casters_) upload_.insert(upload_.end(), v.begin(), v.end());
  stats_.instances = int(upload_.size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  GLsizeiptr bytes = GLsizeiptr(upload_.size() * sizeof(Instance));
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
  }
  glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, upload_.data());

  DirectionalLight* light = DirectionalLight::main();
  Vec3 lightDir = light ? light->direction() : rs.fallbackLightDirection.Normalized();
  Mat4 lightViewProj;
  bool shadows = shadowFbo_ && (!light || (light->castShadows && light->shadowStrength > 0));
  bool anyCaster = false;
  for (auto& v : casters_) anyCaster = anyCaster || !v.empty();
  shadows = shadows && anyCaster && FitShadow(*cam, lightDir, &lightViewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  if (shadows) {
    DrawShadows(lightViewProj);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, width, height);
  }

  // Sky behind everything.
  glDepthMask(GL_FALSE);
  sky_.Use();
  Mat4 inv = viewProj.Inverse();
  glUniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, inv.m);
  glUniform3f(sky_.Loc("uSkyTop"), rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
  glUniform3f(sky_.Loc("uSkyHorizon"), rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
  glUniform3f(sky_.Loc("uGround"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);

  // The camera's view mirrors z, so triangles wound counter-clockwise in the world arrive clockwise.
  Mat4 view = cam->viewMatrix();
  float det = view.at(0, 0) * (view.at(1, 1) * view.at(2, 2) - view.at(1, 2) * view.at(2, 1)) -
              view.at(0, 1) * (view.at(1, 0) * view.at(2, 2) - view.at(1, 2) * view.at(2, 0)) +
              view.at(0, 2) * (view.at(1, 0) * view.at(2, 1) - view.at(1, 1) * view.at(2, 0));
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(det < 0 ? GL_CW : GL_CCW);

  lit_.Use();
  glUniformMatrix4fv(lit_.Loc("uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniformMatrix4fv(lit_.Loc("uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
  glUniform1i(lit_.Loc("uShadow"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1f(lit_.Loc("uShadowOn"), shadows ? 1.0f : 0.0f);
  glUniform1f(lit_.Loc("uShadowStrength"), light ? light->shadowStrength : 0.55f);
  glUniform2f(lit_.Loc("uShadowTexel"), 1.0f / float(shadowSize_), 1.0f / float(shadowSize_));
  float texelWorld = 0;
  if (shadows) texelWorld = 2.0f / std::max(1e-6f, std::fabs(lightViewProj.at(0, 0) * float(shadowSize_)));
  glUniform1f(lit_.Loc("uNormalBias"), texelWorld * 1.5f);
  Vec3 toLight = -lightDir.Normalized();
  glUniform3f(lit_.Loc("uToLight"), toLight.x, toLight.y, toLight.z);
  Color lc = light ? light->color : Color{1, 0.97f, 0.9f};
  float li = light ? light->intensity : 0.75f;
  auto lin = [](float v) { return std::pow(v, 2.2f); };
  glUniform3f(lit_.Loc("uLightColor"), lin(lc.r) * li, lin(lc.g) * li, lin(lc.b) * li);
  glUniform3f(lit_.Loc("uAmbSky"), lin(rs.ambientSky.r), lin(rs.ambientSky.g), lin(rs.ambientSky.b));
  glUniform3f(lit_.Loc("uAmbGround"), lin(rs.ambientGround.r), lin(rs.ambientGround.g), lin(rs.ambientGround.b));
  glUniform3f(lit_.Loc("uCamPos"), camPos.x, camPos.y, camPos.z);
  glUniform3f(lit_.Loc("uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  // Fog distances are multiples of how far the camera is from the ground point it looks at.
  float focus = 50;
  Vec3 fwd = cam->node()->forward();
  if (fwd.y < -1e-3f) focus = camPos.y / -fwd.y;
  glUniform2f(lit_.Loc("uFog"), rs.fogStart * focus, rs.fogEnd * focus);

  GLsizeiptr offset = 0;
  for (int k = 0; k < kKindCount; ++k) {
    if (opaque_[k].empty()) continue;
    glBindVertexArray(meshes_[k].vao);
    BindInstances(offset);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[k].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(opaque_[k].size()));
    ++stats_.drawCalls;
    offset += GLsizeiptr(opaque_[k].size() * sizeof(Instance));
  }
  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Transparent& t : transparent_) {
      glBindVertexArray(meshes_[t.kind].vao);
      BindInstances(offset);
      glDrawElementsInstanced(GL_TRIANGLES, meshes_[t.kind].indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
      ++stats_.drawCalls;
      offset += GLsizeiptr(sizeof(Instance));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace unpark

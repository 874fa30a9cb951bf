#pragma once
// GLSL sources of the world renderer. Colours arrive as sRGB, lighting happens in linear space.
// The lit shaders also build with MATTE defined, for the large flat surfaces that cover most of the
// screen: no highlight, and the haze worked out per pixel (their corners lie far
// apart, where distance is far from linear). Smaller pieces take their haze from their vertices.
// With NO_HAZE as well, the matte shader leaves the haze out, for views that show nothing as far.

namespace unpark::shaders {

// How much haze covers a point: none before uFog.x, all at uFog.y, rising as the square between.
#define UNPARK_SCENE_HAZE                                                                  \
  "float hazeAt(vec3 p) {\n"                                                               \
  "  if (uFog.y <= uFog.x) return 0.0;\n"                                                  \
  "  float t = clamp((length(p - uCamPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);\n"     \
  "  return t * t;\n"                                                                      \
  "}\n"

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmissive;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
#if defined(MATTE) && !defined(NO_HAZE)
out vec3 vWorld;
#endif
out vec3 vLightPos;
// The light is worked out per vertex: the pieces are flat faces joined by small rounded edges, and
// across one face neither the normal nor the view turns enough to show. Only the shadow is per
// pixel. vLit is the part a shadow takes away.
out vec3 vUnlit;
out vec3 vLit;
out float vAlpha;
)" UNPARK_SCENE_HAZE R"(
void main() {
  vec3 n = normalize(aNormal);
#if defined(MATTE) && !defined(NO_HAZE)
  vWorld = aPos;
#endif
  // The light's projection is orthographic: w stays 1.
  vLightPos = (uLightViewProj * vec4(aPos + n * uNormalBias, 1.0)).xyz * 0.5 + 0.5;
  vec3 base = aColor.rgb * aColor.rgb;  // gamma 2, as toLinear below
  float ndl = max(dot(n, uToLight), 0.0);
  vUnlit = base * mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5) + aEmissive.rgb * aEmissive.rgb;
  vLit = base * uLightColor * ndl;
#ifndef MATTE
  vec3 h = normalize(normalize(uCamPos - aPos) + uToLight);
  // x^48 as x^32 * x^16: five multiplies instead of an exp and a log.
  float s1 = max(dot(n, h), 0.0);
  float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  vLit += uLightColor * (s16 * s16 * s16 * 0.18 * ndl);
  // Haze mixed in here: mix(unlit + lit * shade, fog colour, f) is unlit and lit each mixed.
  float f = hazeAt(aPos);
  vUnlit = mix(vUnlit, uFogColor * uFogColor, f);
  vLit *= 1.0 - f;
#endif
  vAlpha = aColor.a;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
#if defined(MATTE) && !defined(NO_HAZE)
in vec3 vWorld;
#endif
in vec3 vLightPos;
in vec3 vUnlit;
in vec3 vLit;
in float vAlpha;
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

// Gamma 2: close to sRGB and much cheaper than pow() on software rasterisers.
vec3 toLinear(vec3 c) { return c * c; }

)" UNPARK_SCENE_HAZE R"(
float shadowAt(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One bilinear-compared tap: a map texel spans about two pixels, so the edge is two to four
  // pixels soft.
  return texture(uShadow, p);
}

void main() {
  float shade = uShadowOn > 0.5 ? mix(1.0, shadowAt(vLightPos), uShadowStrength) : 1.0;
  vec3 c = vUnlit + vLit * shade;
#if defined(MATTE) && !defined(NO_HAZE)
  c = mix(c, toLinear(uFogColor), hazeAt(vWorld));
#endif
  fragColor = vec4(sqrt(max(c, vec3(0.0))), vAlpha);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPos, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle whose colour follows the view ray's height.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = clamp(dir.y, -1.0, 1.0);
  // At or below t = -0.125 (SceneRenderer::kGroundBelow) the colour is uGround alone.
  vec3 c = t >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(t, 0.6)) : mix(uSkyHorizon, uGround, clamp(-t * 8.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

#undef UNPARK_SCENE_HAZE

}  // namespace unpark::shaders

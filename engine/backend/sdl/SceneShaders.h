#pragma once
// GLSL sources of the world renderer. Colours arrive as sRGB, lighting happens in linear space.
// The lit fragment shader also builds with MATTE defined, for the large flat surfaces that cover
// most of the screen: fewer shadow taps and no highlight.

namespace unpark::shaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmissive;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vLightPos;
void main() {
  vec3 n = normalize(aNormal);
  vWorld = aPos;
  vNormal = n;
  vColor = aColor;
  vEmissive = aEmissive.rgb;
  vLightPos = uLightViewProj * vec4(aPos + n * uNormalBias, 1.0);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vLightPos;
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;

// Gamma 2: close to sRGB and much cheaper than pow() on software rasterisers.
vec3 toLinear(vec3 c) { return c * c; }

float shadowAt(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifdef MATTE
  // Ground, road, grass: two bilinear-compared taps keep the edge soft at half the cost.
  vec2 o1 = vec2(-0.9, -0.9) * uShadowTexel;
  return 0.5 * (texture(uShadow, vec3(p.xy + o1, p.z)) + texture(uShadow, vec3(p.xy - o1, p.z)));
#else
  // Four bilinear-compared taps on a rotated grid: a soft edge about three texels wide.
  vec2 o1 = vec2(-0.6, -1.4) * uShadowTexel;
  vec2 o2 = vec2(1.4, -0.6) * uShadowTexel;
  float s = texture(uShadow, vec3(p.xy + o1, p.z));
  s += texture(uShadow, vec3(p.xy - o1, p.z));
  s += texture(uShadow, vec3(p.xy + o2, p.z));
  s += texture(uShadow, vec3(p.xy - o2, p.z));
  return s * 0.25;
#endif
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 base = toLinear(vColor.rgb);
  float ndl = dot(n, uToLight);
  float lit = 0.0;
  if (ndl > 0.0) {
    lit = ndl;
    if (uShadowOn > 0.5) {
      vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
      lit *= mix(1.0, shadowAt(p), uShadowStrength);
    }
  } else if (uShadowOn > 0.5) {
    ndl = 0.0;
  }
  vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
  vec3 c = base * (amb + uLightColor * lit) + toLinear(vEmissive);
#ifndef MATTE
  vec3 v = normalize(uCamPos - vWorld);
  vec3 h = normalize(v + uToLight);
  // x^48 as x^32 * x^16: five multiplies instead of a software exp and log.
  float s1 = max(dot(n, h), 0.0);
  float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  c += uLightColor * (s16 * s16 * s16 * 0.18 * lit);
#endif
  float d = length(vWorld - uCamPos);
  float fog = uFog.y > uFog.x ? clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
  c = mix(c, toLinear(uFogColor), fog * fog);
  fragColor = vec4(sqrt(max(c, vec3(0.0))), vColor.a);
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
  vec3 c = t >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(t, 0.6)) : mix(uSkyHorizon, uGround, clamp(-t * 8.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace unpark::shaders

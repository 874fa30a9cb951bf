/*
 * Does the rotation and matrix arithmetic behind node transforms and camera projections. Products
 * apply their right operand first, for quaternions and matrices alike. TRS turns a position,
 * rotation and scale into a matrix by way of Quat::Rotate, and Euler and ToEuler convert between
 * degrees and quaternions. Rotate and the conjugate used as a quaternion's inverse hold for unit
 * quaternions only.
 */
#include "engine/Math.h"

namespace unpark {

Quat Quat::AxisAngle(Vec3 axis, float degrees) {
  Vec3 n = axis.Normalized();
  // A quaternion holds half the angle: 90 degrees about +y gives about (0, 0.707, 0, 0.707).
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {

// The product of two quaternions, written once for operator* and for Euler, which must agree with
// it to the bit.
inline Quat Mul(Quat a, Quat o) {
  return {a.w * o.x + a.x * o.w + a.y * o.z - a.z * o.y, a.w * o.y - a.x * o.z + a.y * o.w + a.z * o.x,
          a.w * o.z + a.x * o.y - a.y * o.x + a.z * o.w, a.w * o.w - a.x * o.x - a.y * o.y - a.z * o.z};
}

}  // namespace

Quat Quat::Euler(Vec3 d) {
  // AxisAngle about each unit axis, written out: normalizing a unit axis gives it back exactly, and
  // the zero components stay products (0 * s keeps the sign of s), so the result is the same bits.
  // Called for every animated rotation each frame, it is worth skipping the calls and the square roots.
  // A NaN angle takes the general path: which NaN comes out depends on the order of operands.
  if (std::isnan(d.x) || std::isnan(d.y) || std::isnan(d.z))
    return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
  const float hy = d.y * kDeg2Rad * 0.5f, hx = d.x * kDeg2Rad * 0.5f, hz = d.z * kDeg2Rad * 0.5f;
  const float sy = std::sin(hy), sx = std::sin(hx), sz = std::sin(hz);
  const Quat qy{0.0f * sy, sy, 0.0f * sy, std::cos(hy)};
  const Quat qx{sx, 0.0f * sx, 0.0f * sx, std::cos(hx)};
  const Quat qz{0.0f * sz, 0.0f * sz, sz, std::cos(hz)};
  // Grouped as the general path above groups it; float products are not associative, so another
  // grouping could change the last bits.
  return Mul(Mul(qy, qx), qz);
}

static float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  // fmod keeps the sign of its input, so -90 comes out as -90 and becomes 270 here.
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself; snapping the top of the range gives 0
  // instead.
  if (a >= 359.9995f) a = 0;
  return a;
}

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
  float ex = std::asin(sinx);
  float ey, ez;
  if (std::fabs(sinx) < 0.99999f) {
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Within about a quarter degree of straight up or down, heading and roll turn about the same
    // axis and cannot be told apart. Roll is set to 0 and heading takes the whole turn: Euler(90,
    // 30, 10) comes back as about (90, 20, 0).
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quat Quat::operator*(Quat o) const { return Mul(*this, o); }

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 q{x, y, z};
  // The expanded form of q * v * q⁻¹, two cross products in place of two quaternion products. For
  // 90 degrees about +y and v = (0, 0, 1), t is (1.414, 0, 0) and the result is (1, 0, 0).
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations make sin(th) vanish as a divisor, so they are blended linearly and
  // renormalized. This also keeps a dot product rounded above 1 away from acos.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 o;
  // The columns are the rotated axes, each stretched by its scale, so scale acts before rotation
  // and translation comes last.
  Vec3 cx = r.Rotate({1, 0, 0}) * s.x, cy = r.Rotate({0, 1, 0}) * s.y, cz = r.Rotate({0, 0, 1}) * s.z;
  o.m[0] = cx.x; o.m[1] = cx.y; o.m[2] = cx.z; o.m[3] = 0;
  o.m[4] = cy.x; o.m[5] = cy.y; o.m[6] = cy.z; o.m[7] = 0;
  o.m[8] = cz.x; o.m[9] = cz.y; o.m[10] = cz.z; o.m[11] = 0;
  o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
  return o;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  Mat4 o;
  float c = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  // Mat4 starts as the identity, whose last 1 would otherwise stay and spoil w = -z.
  for (float& v : o.m) v = 0;
  o.at(0, 0) = c / aspect;
  o.at(1, 1) = c;
  // The view looks down -z and depth runs from -1 at the near plane to 1 at the far. With n = 1
  // and f = 3 these entries are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
  o.at(2, 2) = (f + n) / (n - f);
  o.at(2, 3) = 2 * f * n / (n - f);
  o.at(3, 2) = -1;
  return o;
}

Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  // Maps each range onto -1..1: l = 0 and r = 10 give scale 0.2 and offset -1. The identity's
  // bottom row stays, so w is 1.
  o.at(0, 0) = 2 / (r - l);
  o.at(1, 1) = 2 / (t - b);
  o.at(2, 2) = -2 / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rw = 0; rw < 4; ++rw) {
      // Node's SetTranslation repeats this sum, from +0 and in the same order of k, to match it to
      // the bit; change both together.
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rw, k) * o.at(k, c);
      r.at(rw, c) = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Vec3 Mat4::Project(Vec3 p, float* wOut) const {
  Vec3 r = TransformPoint(p);
  // The result is not divided by w; that is left to the caller, who must first rule out w = 0.
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  if (wOut) *wOut = w;
  return r;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; fine for the handful of inversions a frame needs.
  const float* a = m;
  // Filled with the transposed cofactors, which become the inverse once divided by the
  // determinant.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 o;
  // A matrix with almost no volume yields the identity, not infinities. The limit is absolute: a
  // uniform scale of 1e-7 has determinant 1e-21 and falls under it.
  if (std::fabs(det) < 1e-20f) return o;
  for (int i = 0; i < 16; ++i) o.m[i] = inv[i] / det;
  return o;
}

}  // namespace unpark

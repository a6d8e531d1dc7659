#include "engine/Math.h"

#include <algorithm>
#include <cmath>

#include "engine/StableMath.h"

namespace Engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Math {

namespace {
// glm::angleAxis with our own sin and cos (the same arithmetic otherwise).
Quat HalfTurn(float radians, const Vec3& unitAxis) {
  const float half = radians * 0.5f;
  return Quat(Cos(half), unitAxis * Sin(half));
}
}  // namespace

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float Repeat(float t, float length) {
  float r = t - std::floor(t / length) * length;
  if (r >= length) r -= length;
  if (r < 0) r = 0;
  return r;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len == 0) return Identity();
  return HalfTurn(degrees * Deg2Rad, axis / len);
}

Quat Euler(const Vec3& d) {
  Quat qx = HalfTurn(d.x * Deg2Rad, Vec3(1, 0, 0));
  Quat qy = HalfTurn(d.y * Deg2Rad, Vec3(0, 1, 0));
  Quat qz = HalfTurn(d.z * Deg2Rad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

namespace {
// Degrees within [0, 360); values a hair below 360 from rounding are reported as such, never
// as 360.
float WrapDegrees(float rad) {
  float deg = Repeat(rad * Rad2Deg, 360.0f);
  return deg >= 360.0f ? 0.0f : deg;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries (row, column).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = Asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = Atan2(at(0, 2), at(2, 2));
    z = Atan2(at(1, 0), at(1, 1));
  } else {
    y = Atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

float EulerAngleZ(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  return WrapDegrees(std::abs(sx) < 0.99999f ? Atan2(at(1, 0), at(1, 1)) : 0.0f);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat bb = b;
  if (glm::dot(a, b) < 0) bb = -b;
  // glm::slerp with our own acos and sin.
  Quat z = bb;
  float cosTheta = glm::dot(a, bb);
  if (cosTheta < 0) {
    z = -bb;
    cosTheta = -cosTheta;
  }
  Quat s;
  if (cosTheta > 1 - glm::epsilon<float>()) {
    s = Quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t));
  } else {
    const float angle = Acos(cosTheta);
    s = (Sin((1 - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
  }
  return glm::normalize(s);
}

}  // namespace Math
}  // namespace Engine

#pragma once
// Vectors, orientations and colours on GLM, with the engine's Euler convention: angles in
// degrees, applied about Z, then X, then Y (world axes), and reported within 0 to 360.

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t);
  bool operator==(const Color&) const = default;
};

namespace Math {
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

// Orientation from Euler angles in degrees (Z first, then X, then Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each within [0, 360).
Vec3 EulerAngles(const Quat& q);
// EulerAngles(q).z, the same to the bit, without the other two (a ring's turn, read every frame).
float EulerAngleZ(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
float Repeat(float t, float length);
float Clamp01(float v);
inline Quat Identity() { return Quat(1, 0, 0, 0); }
}  // namespace Math

}  // namespace Engine

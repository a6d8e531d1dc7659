#include "engine/StableMath.h"

#include <cmath>
#include <limits>

// Only operations that IEEE 754 rounds exactly appear below (+ - * / sqrt floor, compares), so
// both compilers and both C libraries give the same result, as long as nothing is contracted
// into fused multiply-adds (the build passes -ffp-contract=off).

namespace Engine::Math {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317720e-16;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts: the first two hold 33 bits each, so n * part is exact for |n| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;

// sin and cos on [-pi/4, pi/4].
double SinKernel(double x) {
  constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03, s3 = -1.98412698298579493134e-04,
                   s4 = 2.75573137070700676789e-06, s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
  return x + x * z * (s1 + z * r);
}

double CosKernel(double x) {
  constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03, c3 = 2.48015872894767294178e-05,
                   c4 = -2.75573143513906633035e-07, c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + z * r);
}

// x = n * pi/2 + r with |r| <= about pi/4; returns n mod 4.
int Reduce(double x, double& r) {
  const double n = std::floor(x * kTwoOverPi + 0.5);
  r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
  const double quarter = n - 4.0 * std::floor(n * 0.25);
  return static_cast<int>(quarter);
}

bool IsFinite(double v) { return v - v == 0; }

}  // namespace

double SinD(double x) {
  if (!IsFinite(x)) return kNaN;
  if (std::fabs(x) < 7.450580596923828e-9) return x;  // 2^-27: sin(x) rounds to x, and -0 stays -0
  if (std::fabs(x) <= kQuarterPi) return SinKernel(x);
  double r;
  switch (Reduce(x, r)) {
    case 0:
      return SinKernel(r);
    case 1:
      return CosKernel(r);
    case 2:
      return -SinKernel(r);
    default:
      return -CosKernel(r);
  }
}

double CosD(double x) {
  if (!IsFinite(x)) return kNaN;
  if (std::fabs(x) <= kQuarterPi) return CosKernel(x);
  double r;
  switch (Reduce(x, r)) {
    case 0:
      return CosKernel(r);
    case 1:
      return -SinKernel(r);
    case 2:
      return -CosKernel(r);
    default:
      return SinKernel(r);
  }
}

double AtanD(double v) {
  constexpr double hi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01, 9.82793723247329054082e-01,
                           1.57079632679489655800e+00};
  constexpr double lo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17, 1.39033110312309984516e-17,
                           6.12323399573676603587e-17};
  constexpr double aT[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
                           -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                           6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
                           -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  if (v != v) return v;
  const bool negative = v < 0;
  double x = std::fabs(v);
  if (x >= 7.378697629483821e19) return negative ? -(hi[3] + lo[3]) : hi[3] + lo[3];  // 2^66
  int id;
  if (x < 0.4375) {
    if (x < 7.450580596923828e-9) return v;  // 2^-27: atan(v) rounds to v
    id = -1;
  } else if (x < 1.1875) {
    if (x < 0.6875) {
      id = 0;
      x = (2.0 * x - 1.0) / (2.0 + x);
    } else {
      id = 1;
      x = (x - 1.0) / (x + 1.0);
    }
  } else if (x < 2.4375) {
    id = 2;
    x = (x - 1.5) / (1.0 + 1.5 * x);
  } else {
    id = 3;
    x = -1.0 / x;
  }
  const double z = x * x;
  const double w = z * z;
  const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
  const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
  double result;
  if (id < 0) {
    result = x - x * (s1 + s2);
  } else {
    result = hi[id] - ((x * (s1 + s2) - lo[id]) - x);
  }
  return negative ? -result : result;
}

double Atan2D(double y, double x) {
  if (x != x || y != y) return kNaN;
  const double sign = std::signbit(y) ? -1.0 : 1.0;
  if (y == 0) return std::signbit(x) ? sign * kPi : y;
  if (x == 0) return sign * kHalfPi;
  if (!IsFinite(x)) {
    if (!IsFinite(y)) return sign * (x > 0 ? kQuarterPi : 3 * kQuarterPi);
    return x > 0 ? sign * 0.0 : sign * kPi;
  }
  if (!IsFinite(y)) return sign * kHalfPi;
  const double a = AtanD(std::fabs(y / x));
  if (x > 0) return sign * a;
  return sign * ((kPi - a) + kPiLo);
}

float Sin(float radians) { return static_cast<float>(SinD(radians)); }
float Cos(float radians) { return static_cast<float>(CosD(radians)); }
float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

float Asin(float v) {
  const double d = v;
  if (!(std::fabs(d) <= 1.0)) return static_cast<float>(kNaN);
  return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float v) {
  const double d = v;
  if (!(std::fabs(d) <= 1.0)) return static_cast<float>(kNaN);
  return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

}  // namespace Engine::Math

#pragma once
// Trigonometry of our own, so that the simulation gives the same bits on every target: the C
// libraries of the desktop and the page round their sin, cos and atan2 differently. Each function
// evaluates in double (polynomials of the classic fdlibm kernels, no table) and rounds once to
// float, which is the correctly rounded result except for arguments within about 2^-29 of a
// rounding boundary. Non-finite arguments give NaN (or the usual limits of atan2).
// docs/determinism.md says what simulation code may use.

namespace Engine::Math {

[[nodiscard]] float Sin(float radians);
[[nodiscard]] float Cos(float radians);
[[nodiscard]] float Atan2(float y, float x);
// Arguments outside -1..1 give NaN.
[[nodiscard]] float Asin(float v);
[[nodiscard]] float Acos(float v);

// The double versions behind them, for code that needs the extra bits before rounding.
[[nodiscard]] double SinD(double radians);
[[nodiscard]] double CosD(double radians);
[[nodiscard]] double AtanD(double v);
[[nodiscard]] double Atan2D(double y, double x);

}  // namespace Engine::Math

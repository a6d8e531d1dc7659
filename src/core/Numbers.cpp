#include "core/Numbers.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace Engine::Numbers {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<long long> TryParseInt(std::string_view text) {
  auto s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value < (1LL << 40)) value = value * 10 + (c - '0');  // saturates far beyond int range
  }
  return negative ? -value : value;
}

int ParseInt(std::string_view text) {
  auto v = TryParseInt(text);
  if (!v) return 0;
  if (*v > INT_MAX) return INT_MAX;
  if (*v < INT_MIN) return INT_MIN;
  return static_cast<int>(*v);
}

std::optional<double> TryParseFloat(std::string_view text) {
  // Parsed by hand so that neither the C locale nor missing library support (floating-point
  // from_chars is absent from some standard libraries) can change the result.
  auto s = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double mantissa = 0;
  int digits = 0, exponent = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    mantissa = mantissa * 10 + (s[i++] - '0');
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      mantissa = mantissa * 10 + (s[i++] - '0');
      --exponent;
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    int e = 0, expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (e < 10000) e = e * 10 + (s[i] - '0');
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
    exponent += expNegative ? -e : e;
  }
  if (i != s.size()) return std::nullopt;
  double value = mantissa * std::pow(10.0, exponent);
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

float ParseFloat(std::string_view text) {
  auto v = TryParseFloat(text);
  if (!v) return 0.0f;
  float f = static_cast<float>(*v);
  return std::isfinite(f) ? f : 0.0f;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::string FormatFloat(float value) {
  if (!std::isfinite(value)) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  // snprintf follows LC_NUMERIC; the game always writes '.'.
  for (char* p = buf; *p; ++p)
    if (*p == ',') *p = '.';
  return buf;
}

}  // namespace Engine::Numbers

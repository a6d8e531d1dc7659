#include "core/SettingsMerge.h"

#include <climits>
#include <cstdint>

namespace Engine {

namespace {

using Value = MemorySettings::Value;

bool Same(const Value* a, const Value* b) { return a == b || (a && b && *a == *b); }

StoredValue Copy(const Value* v) { return v ? StoredValue(*v) : std::nullopt; }

// A number as double for comparing; for a string, the whole number it starts with (a score kept
// with what it belongs to, "57 ..."); nothing for a string that starts with no digit.
std::optional<double> Number(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) {
    double n = 0;
    size_t digits = 0;
    for (; digits < s->size() && digits < 15 && (*s)[digits] >= '0' && (*s)[digits] <= '9'; ++digits)
      n = n * 10 + ((*s)[digits] - '0');
    if (digits > 0) return n;
  }
  return std::nullopt;
}

StoredValue Larger(const Value* stored, const Value* session) {
  if (!stored) return Copy(session);
  if (!session) return Copy(stored);  // a counter that only grows is not removed by a merge
  auto a = Number(*stored), b = Number(*session);
  if (!a || !b) return Copy(session);
  // A NaN loses to any number; at a tie the session's value (and type) stays.
  if (*b != *b) return Copy(stored);
  return *a > *b ? Copy(stored) : Copy(session);
}

StoredValue AddChange(int start, const Value* base, const Value* stored, const Value* session) {
  auto asInt = [start](const Value* v) -> std::optional<int64_t> {
    if (!v) return start;
    if (auto* i = std::get_if<int>(v)) return *i;
    return std::nullopt;
  };
  auto b = asInt(base), d = asInt(stored), s = asInt(session);
  if (!b || !d || !s) return Copy(session);
  int64_t sum = *d + (*s - *b);
  if (sum < 0) sum = 0;
  if (sum > INT_MAX) sum = INT_MAX;
  return Value(static_cast<int>(sum));
}

}  // namespace

StoredValue Merge(const MergeRule& rule, const Value* base, const Value* stored, const Value* session) {
  if (Same(stored, base) || Same(stored, session)) return Copy(session);  // only the session changed it
  if (Same(session, base)) return Copy(stored);                           // only the store did
  switch (rule.kind) {
    case MergeRule::Kind::Larger:
      return Larger(stored, session);
    case MergeRule::Kind::AddChange:
      return AddChange(rule.start, base, stored, session);
    default:
      return Copy(session);
  }
}

}  // namespace Engine

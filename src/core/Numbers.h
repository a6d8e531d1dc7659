#pragma once
// Numbers written as text and read back (screen options, the service configuration, the event
// log, stored text): plain decimal form with '.' as the separator, the same in every locale and
// on every standard library.

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Numbers {

// Strict forms: optional surrounding white space, an optional sign, then digits (and for
// decimals an optional '.' part and exponent). nullopt when the text is not such a number, or a
// decimal is not finite. A very long integer stops growing beyond 2^40 instead of wrapping, so
// it still reads as out of the 32-bit range.
std::optional<long long> TryParseInt(std::string_view text);
std::optional<double> TryParseFloat(std::string_view text);

// Lenient forms: a value that does not parse reads as 0; an integer beyond the 32-bit range reads
// as the nearest bound, a decimal beyond the float range as 0.
int ParseInt(std::string_view text);
float ParseFloat(std::string_view text);

std::string FormatInt(long long value);
// Up to seven significant digits, shortest form: 0.5, 0.3333333, 1. A value that is not finite is
// written as 0.
std::string FormatFloat(float value);

}  // namespace Engine::Numbers

#pragma once
// Outside text (a path, a name from the command line) made safe to print on one line of a
// terminal or a log: control characters become \xNN (C1 ones too), so that no escape sequence or line break
// from a file or an argument reaches the screen, and an endless value is cut short.

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

inline std::string Printable(std::string_view text, size_t maxBytes = 120) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    // C1 controls, written in UTF-8 (U+0080..U+009F), are escapes to some terminals as well.
    const bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    if (c1) {
      const auto next = static_cast<unsigned char>(text[++i]);
      out += "\\xc2\\x";
      out += kHex[next >> 4];
      out += kHex[next & 15];
    } else if (c < 0x20 || c == 0x7f || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace Engine

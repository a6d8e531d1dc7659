#include "run/daily/BoardJson.h"

#include <climits>

#include "engine/Input.h"

namespace Korvanta::Daily::BoardJson {
namespace {

constexpr int kMaxDepth = 16;

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  std::optional<Value> Document() {
    Value v;
    if (!Read(v, 0)) return std::nullopt;
    Space();
    if (i_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool Read(Value& v, int depth) {
    if (depth > kMaxDepth) return false;
    Space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') return ReadObject(v, depth);
    if (c == '[') return ReadArray(v, depth);
    if (c == '"') {
      v.kind = Value::Kind::String;
      return ReadString(v.text);
    }
    if (c == 't' || c == 'f') {
      v.kind = Value::Kind::Bool;
      v.boolean = c == 't';
      return Word(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      v.kind = Value::Kind::Null;
      return Word("null");
    }
    return ReadNumber(v);
  }

  bool ReadObject(Value& v, int depth) {
    v.kind = Value::Kind::Object;
    ++i_;
    if (Eat('}')) return true;
    do {
      Space();
      std::string key;
      if (i_ >= s_.size() || s_[i_] != '"' || !ReadString(key) || !Eat(':')) return false;
      Value member;
      if (!Read(member, depth + 1)) return false;
      v.names.push_back(std::move(key));
      v.items.push_back(std::move(member));
    } while (Eat(','));
    return Eat('}');
  }

  bool ReadArray(Value& v, int depth) {
    v.kind = Value::Kind::Array;
    ++i_;
    if (Eat(']')) return true;
    do {
      Value item;
      if (!Read(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
    } while (Eat(','));
    return Eat(']');
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  bool Unit(uint32_t& u) {
    if (i_ + 4 > s_.size()) return false;
    u = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = Hex(s_[i_++]);
      if (h < 0) return false;
      u = u * 16 + static_cast<uint32_t>(h);
    }
    return true;
  }
  bool ReadString(std::string& out) {
    ++i_;  // the opening quote
    while (i_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t u = 0;
          if (!Unit(u)) return false;
          if (u >= 0xD800 && u < 0xDC00) {
            uint32_t low = 0;
            if (!Word("\\u") || !Unit(low) || low < 0xDC00 || low >= 0xE000) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          } else if (u >= 0xDC00 && u < 0xE000) {
            return false;
          }
          out += Engine::EncodeUtf8(static_cast<char32_t>(u));
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool ReadNumber(Value& v) {
    v.kind = Value::Kind::Number;
    const size_t start = i_;
    const bool negative = i_ < s_.size() && s_[i_] == '-';
    if (negative) ++i_;
    if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return false;
    if (s_[i_] == '0' && i_ + 1 < s_.size() && s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9') return false;
    bool whole = true;
    bool fits = true;
    int64_t n = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      const int d = s_[i_++] - '0';
      if (n > (INT64_MAX - d) / 10) fits = false;
      if (fits) n = n * 10 + d;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      whole = false;
      ++i_;
      if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return false;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      whole = false;
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return false;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    }
    if (i_ == start) return false;
    if (whole && fits) v.integer = negative ? -n : n;
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

const Value* Value::Find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  const Value* found = nullptr;
  for (size_t i = 0; i < names.size() && i < items.size(); ++i)
    if (names[i] == key) found = &items[i];
  return found;
}

std::optional<int> Value::Count(std::string_view key) const {
  const Value* v = Find(key);
  if (!v || !v->integer || *v->integer < 0 || *v->integer > INT_MAX) return std::nullopt;
  return static_cast<int>(*v->integer);
}

std::optional<std::string> Value::Text(std::string_view key) const {
  const Value* v = Find(key);
  if (!v || v->kind != Kind::String) return std::nullopt;
  return v->text;
}

std::optional<Value> Parse(std::string_view json) { return Reader(json).Document(); }

std::string Quote(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace Korvanta::Daily::BoardJson

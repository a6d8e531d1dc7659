#pragma once
// Named messages: a call of an operation by its name on every component of one scene object.
// Names are interned once, so sending compares integers, never strings.

#include <string>
#include <string_view>

namespace Engine {

class GameObject;

class MessageId {
 public:
  MessageId() = default;
  // Interns the name; the same name always gives the same id.
  static MessageId Of(std::string_view name);
  [[nodiscard]] int value() const { return id_; }
  [[nodiscard]] const std::string& Name() const;
  bool operator==(const MessageId& o) const { return id_ == o.id_; }
  bool operator!=(const MessageId& o) const { return id_ != o.id_; }

 private:
  explicit MessageId(int id) : id_(id) {}
  int id_ = -1;
};

struct MessageArg {
  enum class Kind { None, Number, Object };
  Kind kind = Kind::None;
  double number = 0;
  GameObject* object = nullptr;

  static MessageArg None() { return {}; }
  static MessageArg Number(double n) { return {Kind::Number, n, nullptr}; }
  static MessageArg Object(GameObject* o) { return {Kind::Object, 0, o}; }
};

}  // namespace Engine

#include "engine/Input.h"

namespace Engine {

std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return (inStep_ ? lastFrameDx_ : frameDx_) * sensitivity_;
  return 0;
}

void Input::DispatchPointerEvents() {
  if (!receiver_ || !receiver_->receivesPointer()) {
    queue_.clear();
    return;
  }
  std::vector<PointerEvent> events;
  events.swap(queue_);
  receiver_->ReceivePointerEvents(events);
}

void Input::DispatchTextEvents() {
  if (textQueue_.empty()) return;
  std::vector<TextEvent> events;
  events.swap(textQueue_);
  if (textReceiver_) textReceiver_->ReceiveText(events);
}

void Input::SetTextReceiver(TextReceiver* receiver, TextInputState state) {
  textReceiver_ = receiver;
  state.active = receiver != nullptr;
  TextInputChanged(std::move(state));
}

void Input::ClearTextReceiver(const TextReceiver* receiver) {
  if (receiver && receiver == textReceiver_) SetTextReceiver(nullptr, {});
}

void Input::TextInputChanged(TextInputState state) {
  state.active = textReceiver_ != nullptr;
  textState_ = std::move(state);
  if (onTextInput) onTextInput(textState_);
}

}  // namespace Engine

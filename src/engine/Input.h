#pragma once
// The world's input: the pointer events backends and the autopilot queue, and the axes.
// "Mouse X" is the horizontal pointer movement of this frame in device-independent points times
// a sensitivity; mouse and touch feed it the same way. The physics steps of a frame run before
// its pointer events are dispatched, so inside a step it is the last frame's movement: every
// step of a frame reads the same value, however many steps the frame runs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// The keys the game answers on every backend; every other key keeps the platform's meaning.
// Backspace counts only while a text field takes typing.
enum class Key { Escape, Space, Enter, Backspace };

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind;
  Vec2 position;  // pixels from the screen's top-left corner
};

// What takes the queued pointer events once a frame (the scene's UI event system).
class PointerReceiver {
 public:
  virtual void ReceivePointerEvents(std::vector<PointerEvent>& events) = 0;
  // False while it is disabled: the frame's events are dropped, not kept for later.
  [[nodiscard]] virtual bool receivesPointer() const = 0;

 protected:
  ~PointerReceiver() = default;
};

// One code point in UTF-8 (nothing for a surrogate or a value past U+10FFFF).
[[nodiscard]] std::string EncodeUtf8(char32_t codePoint);

// Typing for the focused text field. Backends queue it like pointer events; the world hands it
// over once a frame, right after the pointer events, so a tap that focuses a field comes before
// what is typed after it.
struct TextEvent {
  enum class Kind {
    Insert,     // characters typed at the caret (UTF-8)
    Replace,    // the whole text as the platform's own field now holds it (the page's input)
    Backspace,  // the character before the caret
    Submit,     // Enter
    Cancel,     // Escape
    Blur        // the platform took the typing away (the page's input lost focus)
  };
  Kind kind;
  std::string text;
};

class GameObject;

class TextReceiver {
 public:
  virtual void ReceiveText(std::vector<TextEvent>& events) = 0;
  // A press landed on `hit` (null: nothing that catches pointers): a field lets go of focus when
  // the press is not on it.
  virtual void PointerPressedAt(GameObject* hit) = 0;

 protected:
  ~TextReceiver() = default;
};

// What a backend is told while a text field takes typing, so that it can offer its own means:
// the page focuses a hidden input, which opens a phone's keyboard. `text` is the field's text
// after every change the field made itself (a filtered character, a cleared field).
struct TextInputState {
  bool active = false;
  std::string text;
  size_t maxLength = 0;  // code points
};

class Input {
 public:
  [[nodiscard]] float GetAxis(std::string_view name) const;
  // The pointer system adds the pointer's horizontal movement as it dispatches it; the world
  // clears it when a frame ends.
  void AddPointerDelta(float dxPoints) { frameDx_ += dxPoints; }
  void EndFrame() {
    lastFrameDx_ = frameDx_;
    frameDx_ = 0;
    ++frame_;
  }
  // The world says when its physics step runs.
  void SetInPhysicsStep(bool inStep) { inStep_ = inStep; }
  // Counts the frames ended: a reader that may be called more than once in a frame (a drag's
  // start and its first movement) tells by it which part of the axis it has already used.
  [[nodiscard]] uint64_t frame() const { return frame_; }
  [[nodiscard]] float sensitivity() const { return sensitivity_; }
  void SetSensitivity(float s) { sensitivity_ = s; }

  // Pointer input in pixels from the screen's top-left corner, dispatched in the next frame.
  void PointerDown(float pixelX, float pixelY) { queue_.push_back({PointerEvent::Kind::Down, {pixelX, pixelY}}); }
  void PointerMove(float pixelX, float pixelY) { queue_.push_back({PointerEvent::Kind::Move, {pixelX, pixelY}}); }
  void PointerUp(float pixelX, float pixelY) { queue_.push_back({PointerEvent::Kind::Up, {pixelX, pixelY}}); }
  // The pointer is gone without a release (the system took the touch, the game paused).
  void PointerCancel() { queue_.push_back({PointerEvent::Kind::Cancel, {0, 0}}); }
  [[nodiscard]] size_t PendingPointerEvents() const { return queue_.size(); }
  void ClearPendingPointerEvents() { queue_.clear(); }

  // One receiver at a time; the world hands it the queue first thing in the per-frame phase,
  // and drops the queue when there is none.
  void SetPointerReceiver(PointerReceiver* receiver) { receiver_ = receiver; }
  [[nodiscard]] PointerReceiver* pointerReceiver() const { return receiver_; }
  void DispatchPointerEvents();

  // Typing, dispatched in the next frame to the text receiver (the focused text field); dropped
  // when no field has focus.
  void TypeText(std::string utf8) { textQueue_.push_back({TextEvent::Kind::Insert, std::move(utf8)}); }
  void ReplaceText(std::string utf8) { textQueue_.push_back({TextEvent::Kind::Replace, std::move(utf8)}); }
  void TextKey(TextEvent::Kind kind) { textQueue_.push_back({kind, {}}); }
  [[nodiscard]] size_t PendingTextEvents() const { return textQueue_.size(); }
  void DispatchTextEvents();

  // The focused text field; null when none takes typing. Keys then keep their game meaning.
  void SetTextReceiver(TextReceiver* receiver, TextInputState state);
  void ClearTextReceiver(const TextReceiver* receiver);
  [[nodiscard]] TextReceiver* textReceiver() const { return textReceiver_; }
  [[nodiscard]] bool wantsText() const { return textReceiver_ != nullptr; }
  // The field's text changed on its own account (filtered, cleared): the backend's copy follows.
  void TextInputChanged(TextInputState state);
  [[nodiscard]] const TextInputState& textInputState() const { return textState_; }
  // The backend's listener (one at a time): called with every change of the state above.
  std::function<void(const TextInputState&)> onTextInput;

 private:
  float frameDx_ = 0;
  float lastFrameDx_ = 0;
  bool inStep_ = false;
  uint64_t frame_ = 0;
  float sensitivity_ = 0.1f;
  std::vector<PointerEvent> queue_;
  PointerReceiver* receiver_ = nullptr;
  std::vector<TextEvent> textQueue_;
  TextReceiver* textReceiver_ = nullptr;
  TextInputState textState_;
};

}  // namespace Engine

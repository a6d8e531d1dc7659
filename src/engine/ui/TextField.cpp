#include "engine/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace Engine::Ui {

namespace {

// The next code point of `s` from `i`, moving `i` past it; U+FFFD for a byte that starts no
// well-formed sequence (skipped alone, so one bad byte never swallows good text after it).
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const bool wellFormed = cp >= kSmallest[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
  i += wellFormed ? extra + 1 : 1;
  return wellFormed ? cp : 0xFFFD;
}

bool Printable(char32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0xFFFD; }

// `value` without its last code point.
void DropLast(std::string& value) {
  size_t end = value.size();
  while (end > 0 && (static_cast<unsigned char>(value[end - 1]) & 0xC0) == 0x80) --end;
  value.resize(end > 0 ? end - 1 : 0);
}

}  // namespace

void TextField::Awake() {
  if (!text)
    if (auto* t = gameObject()->Find("Text")) text = t->GetComponent<Text>();
  if (!caret) caret = gameObject()->Find("Caret");
  if (!placeholder) placeholder = gameObject()->Find("Placeholder");
  if (text) value_ = Filter(text->text);
  ShowState();
}

std::string TextField::Filter(const std::string& utf8) const {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < utf8.size() && count < maxLength;) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (!Printable(cp) || (allowed && !allowed(cp))) continue;
    out += EncodeUtf8(cp);
    ++count;
  }
  return out;
}

bool TextField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool TextField::focused() const { return world().input().textReceiver() == this; }

TextField* TextField::Focused(const World& world) {
  return dynamic_cast<TextField*>(const_cast<World&>(world).input().textReceiver());
}

TextField* TextField::At(const World& world, float px, float py) {
  for (GameObject* go = RaycastAt(world, px, py); go; go = go->parent())
    if (auto* f = go->GetComponent<TextField>(); f && !f->isDestroyed()) return f->IsInteractable() ? f : nullptr;
  return nullptr;
}

void TextField::SetValue(const std::string& utf8) {
  std::string v = Filter(utf8);
  if (v == value_) return;
  value_ = std::move(v);
  Changed(true);
}

void TextField::Focus() {
  if (!IsInteractable() || focused()) return;
  world().input().SetTextReceiver(this, State());
  caretSince_ = world().time().unscaledTime;
  ShowState();
}

void TextField::Blur() {
  if (!focused()) return;
  world().input().ClearTextReceiver(this);
  ShowState();
}

TextInputState TextField::State() const { return {true, value_, maxLength}; }

void TextField::OnPointerClick(PointerEventData&) { Focus(); }

void TextField::PointerPressedAt(GameObject* hit) {
  for (GameObject* go = hit; go; go = go->parent())
    if (go == gameObject()) return;
  Blur();
}

void TextField::ReceiveText(std::vector<TextEvent>& events) {
  // Each event may end the focus (Enter, Escape) or destroy the field (a listener closing its
  // popup): what follows is then not this field's.
  Weak<Component> self(this);
  for (const TextEvent& e : events) {
    if (!self || !focused()) return;
    switch (e.kind) {
      case TextEvent::Kind::Insert: {
        std::string v = Filter(value_ + e.text);
        if (v == value_) break;
        value_ = std::move(v);
        Changed(true);
        break;
      }
      case TextEvent::Kind::Replace: {
        std::string v = Filter(e.text);
        // The platform's copy holds what was typed; it follows only when the filter changed it.
        const bool refused = v != e.text;
        if (v != value_) {
          value_ = std::move(v);
          Changed(refused);
        } else if (refused) {
          world().input().TextInputChanged(State());
        }
        break;
      }
      case TextEvent::Kind::Backspace:
        if (value_.empty()) break;
        DropLast(value_);
        Changed(true);
        break;
      case TextEvent::Kind::Submit: {
        const std::string submitted = value_;
        Blur();
        onSubmit.Invoke(submitted);
        break;
      }
      case TextEvent::Kind::Cancel:
        Blur();
        onCancel.Invoke();
        break;
      case TextEvent::Kind::Blur:
        Blur();
        break;
    }
  }
}

void TextField::Changed(bool tellPlatform) {
  caretSince_ = world().time().unscaledTime;
  if (tellPlatform && focused()) world().input().TextInputChanged(State());
  ShowState();
  onChanged.Invoke();
}

void TextField::ShowState() {
  if (text) text->text = value_;
  if (placeholder) placeholder->SetActive(value_.empty());
  if (caret) caret->SetActive(focused());
}

void TextField::Update() {
  if (!caret || !caret->activeSelf()) return;
  // After the last glyph, wherever the text's alignment puts it.
  auto* caretRt = caret->GetComponent<RectTransform>();
  auto* own = gameObject()->GetComponent<RectTransform>();
  if (caretRt && own && text) {
    const Rect box = own->rect();
    const Rect line = text->gameObject()->GetComponent<RectTransform>()
                          ? text->gameObject()->GetComponent<RectTransform>()->rect()
                          : box;
    const float width = std::min(Text::MeasureIn(world(), value_, text->fontSize, text->bold), line.width);
    float x = line.x;
    switch (text->alignment) {
      case TextAlign::UpperCenter:
      case TextAlign::MiddleCenter:
      case TextAlign::LowerCenter:
        x += (line.width + width) / 2;
        break;
      case TextAlign::UpperRight:
      case TextAlign::MiddleRight:
      case TextAlign::LowerRight:
        x += line.width;
        break;
      default:
        x += width;
    }
    caretRt->anchorMin = caretRt->anchorMax = {0, 0.5f};
    caretRt->pivot = {0, 0.5f};
    caretRt->anchoredPosition = {x - box.x + 1, caretRt->anchoredPosition.y};
  }
  if (auto* g = caret->GetComponent<Graphic>()) {
    const double since = world().time().unscaledTime - caretSince_;
    g->SetEnabled(caretBlink <= 0 || std::fmod(since, 2.0 * caretBlink) < caretBlink);
  }
}

void TextField::OnDisable() { Blur(); }

void TextField::OnDestroy() { world().input().ClearTextReceiver(this); }

}  // namespace Engine::Ui

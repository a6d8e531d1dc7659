#include "screens/NameEntry.h"

#include <vector>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace Canvases {

namespace {
const Engine::Color kRefusal{1.0f, 0.55f, 0.55f, 1};
const Engine::Color kWaiting{0.78f, 0.82f, 0.95f, 1};
constexpr float kLineFont = 14, kSmallestFont = 12;

// `line` broken between words into lines no wider than `width` at `size`.
std::vector<std::string> Wrap(const Engine::World& world, const std::string& line, float size, bool bold, float width) {
  std::vector<std::string> lines;
  std::string current;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    const std::string word = line.substr(start, end - start);
    std::string joined = current;
    if (!joined.empty()) joined += ' ';
    joined += word;
    if (!current.empty() && Engine::Ui::Text::MeasureIn(world, joined, size, bold) > width) {
      lines.push_back(current);
      current = word;
    } else {
      current = joined;
    }
    start = end + 1;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// The board's one line, in at most two lines of the box, at the largest size that fits.
void ShowLine(Engine::Ui::Text* text, std::string line) {
  if (!text) return;
  if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 'a' + 'A');
  auto* rt = text->gameObject()->GetComponent<Engine::Ui::RectTransform>();
  const float width = rt ? rt->rect().width : 1e9f;
  for (float size = kLineFont;; size -= 1) {
    auto lines = Wrap(text->world(), line, size, text->bold, width);
    if ((lines.size() <= 2 && size * static_cast<float>(lines.size()) <= (rt ? rt->rect().height : 1e9f)) ||
        size <= kSmallestFont) {
      std::string joined;
      for (const auto& l : lines) joined += (joined.empty() ? "" : "\n") + l;
      text->fontSize = size;
      text->text = joined;
      return;
    }
  }
}
}  // namespace

void NameEntry::Create() {
  if (auto* f = Part("Panel/Field")) field = f->GetComponent<Engine::Ui::TextField>();
  OnPress(ButtonAt("Panel/Ok"), this, &NameEntry::OkPressed);
  OnPress(ButtonAt("Panel/Cancel"), this, &NameEntry::CancelPressed);
  if (field) {
    field->onSubmit.AddListener(this, [this](const std::string& name) { Submit(name); });
    field->onCancel.AddListener(this, &NameEntry::CancelPressed);
  }
}

bool NameEntry::open() const { return gameObject()->activeSelf(); }

void NameEntry::Open(const std::string& name) {
  Show();
  busy_ = false;
  if (field) {
    field->SetValue(name);
    field->interactable = true;
  }
  if (auto* ok = ButtonAt("Panel/Ok")) ok->interactable = true;
  SetText(TextAt("Panel/Error"), "");
  // A keyboard is there at once; a phone opens its own only for a tap on the field itself.
  if (field) field->Focus();
}

void NameEntry::ShowBusy() {
  busy_ = true;
  if (field) field->Blur();
  if (auto* ok = ButtonAt("Panel/Ok")) ok->interactable = false;
  if (auto* t = TextAt("Panel/Error")) {
    t->color = kWaiting;
    ShowLine(t, "Joining the board\u2026");
  }
}

void NameEntry::ShowRefusal(const std::string& line) {
  busy_ = false;
  if (auto* ok = ButtonAt("Panel/Ok")) ok->interactable = true;
  if (auto* t = TextAt("Panel/Error")) {
    t->color = kRefusal;
    ShowLine(t, line);
  }
}

void NameEntry::Close() {
  busy_ = false;
  if (field) field->Blur();
  gameObject()->SetActive(false);
}

void NameEntry::OkPressed() {
  if (field) Submit(field->value());
}

void NameEntry::Submit(const std::string& name) {
  if (busy_ || !open()) return;
  OnSubmitted.Invoke(name);
}

void NameEntry::CancelPressed() {
  if (!open()) return;
  Close();
  OnCancelled.Invoke();
}

}  // namespace Canvases

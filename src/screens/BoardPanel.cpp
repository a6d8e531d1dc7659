#include "screens/BoardPanel.h"

#include <algorithm>

#include "core/RenderOptions.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Canvases {

namespace {
std::string RowPath(int i) { return "Rows/Row" + std::to_string(i + 1); }

// A row's look: its own try in gold, the ghost's in green, the rest quiet.
const Engine::Color kRowNormal{0.16f, 0.20f, 0.36f, 1};
const Engine::Color kRowMine{1.0f, 0.80f, 0.20f, 1};
const Engine::Color kRowRacing{0.18f, 0.72f, 0.36f, 1};
const Engine::Color kTextLight{1, 1, 1, 1};
const Engine::Color kTextDark{0.05f, 0.07f, 0.16f, 1};
constexpr float kRowFont = 16, kStatusFont = 16, kSmallestFont = 12;

// The text at `size`, or smaller (down to the smallest readable size) where it would not fit
// its box: a wide name or a long line from the board shrinks rather than spill over.
void Fit(Engine::Ui::Text* text, float size) {
  if (!text) return;
  text->fontSize = size;
  auto* rt = text->gameObject()->GetComponent<Engine::Ui::RectTransform>();
  const float width = rt ? rt->rect().width : 0;
  const float wanted = Engine::Ui::Text::MeasureIn(text->world(), text->text, size, text->bold);
  if (width > 0 && wanted > width) text->fontSize = std::max(kSmallestFont, size * width / wanted);
}
}  // namespace

void BoardPanel::Create() {
  for (int i = 0; i < kRows; ++i) {
    if (auto* b = ButtonAt(RowPath(i))) b->onClick.AddListener(this, [this, i] { RowPressed(i); });
  }
  if (auto* b = ButtonAt("Own")) b->onClick.AddListener(this, [this] { RowPressed(kOwnRow); });
  OnPress(ButtonAt("Close"), this, &BoardPanel::Close);
}

bool BoardPanel::open() const { return gameObject()->activeSelf(); }

void BoardPanel::Close() {
  if (!open()) return;
  gameObject()->SetActive(false);
  OnClosed.Invoke();
}

void BoardPanel::RowPressed(int index) {
  if (closing()) return;
  OnRowClicked.Invoke(index);
}

void BoardPanel::ShowLine(Engine::GameObject* row, const BoardLine& line) {
  if (!row) return;
  SetShown(row, true);
  SetText(TextAt("Rank", row), Korvanta::RenderOptions::FormatInt(line.rank));
  SetText(TextAt("Name", row), line.name);
  SetText(TextAt("Score", row), Korvanta::RenderOptions::FormatInt(line.score));
  const bool bright = line.mine || line.racing;
  if (auto* img = row->GetComponent<Engine::Ui::Image>())
    img->color = line.racing ? kRowRacing : line.mine ? kRowMine : kRowNormal;
  for (const char* part : {"Rank", "Name", "Score"}) {
    auto* t = TextAt(part, row);
    if (!t) continue;
    t->color = bright ? kTextDark : kTextLight;
    Fit(t, kRowFont);
  }
  SetShown(Part("Ghost", row), line.racing);
}

void BoardPanel::Render(const BoardView& view) {
  Show();
  view_ = view;
  SetText(TextAt("Date"), view.date);
  const bool ready = view.state == BoardView::State::Ready;
  std::string status;
  if (view.state == BoardView::State::Loading)
    status = "Loading\u2026";
  else if (view.state == BoardView::State::Unreachable)
    status = view.error.empty() ? std::string("The board cannot be reached") : view.error;
  else if (view.top.empty())
    status = "No tries yet today: be the first";
  // The board's lines are sentences of their own on the panel.
  if (!status.empty() && status[0] >= 'a' && status[0] <= 'z') status[0] = static_cast<char>(status[0] - 'a' + 'A');
  SetText(TextAt("Status"), status);
  SetShown(Part("Status"), !status.empty());
  Fit(TextAt("Status"), kStatusFont);
  bool ownListed = false;
  for (int i = 0; i < kRows; ++i) {
    auto* row = Part(RowPath(i));
    if (ready && i < static_cast<int>(view.top.size())) {
      ShowLine(row, view.top[i]);
      ownListed = ownListed || view.top[i].mine;
    } else {
      SetShown(row, false);
    }
  }
  const bool ownShown = ready && view.own && !ownListed;
  if (ownShown)
    ShowLine(Part("Own"), *view.own);
  else
    SetShown(Part("Own"), false);
  SetShown(Part("OwnCaption"), ownShown);
  SetText(TextAt("Note"), ready ? view.note : std::string());
  Fit(TextAt("Note"), 14);
}

}  // namespace Canvases

#include "content/ui/Widgets.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"

namespace Korvanta::Content::Layout {

using Engine::GameObject;
using Engine::Ui::RectTransform;

GameObject* Group(Engine::World& w, GameObject* parent, const std::string& name) {
  return Engine::Ui::CreateElement(w, name, parent);
}

GameObject* Panel(Engine::World& w, GameObject* parent, const std::string& name, Engine::Color color,
                  const std::string& sprite, bool blocks) {
  auto* go = Group(w, parent, name);
  auto* img = go->AddComponent<Engine::Ui::Image>();
  img->color = color;
  img->sprite = sprite;
  img->raycastTarget = blocks;
  return go;
}

GameObject* Label(Engine::World& w, GameObject* parent, const std::string& name, const std::string& text,
                  float fontSize, Engine::Color color, Engine::Ui::TextAlign align, bool bold) {
  auto* go = Group(w, parent, name);
  auto* t = go->AddComponent<Engine::Ui::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  t->bold = bold;
  return go;
}

GameObject* MakeButton(Engine::World& w, GameObject* parent, const std::string& name, const std::string& caption,
                       float fontSize, Engine::Color color) {
  // The background must be a raycast target here, because Panel lets presses through by default.
  // No click listener is added; the caller has to do that.
  auto* go = Panel(w, parent, name, color, "rounded", true);
  go->AddComponent<Engine::Ui::Button>();
  auto* text = Label(w, go, "Text", caption, fontSize, Palette::Text, Engine::Ui::TextAlign::MiddleCenter, true);
  // The caption follows the button's size, inset by 6 at the sides and 2 above and below: a 100 by
  // 40 button leaves it 88 by 36.
  FillParent(text, 6, 2, 6, 2);
  return go;
}

GameObject* ToggleRow(Engine::World& w, GameObject* parent, const std::string& name, const std::string& caption,
                      const std::string& icon, const std::string& state) {
  auto* row = MakeButton(w, parent, name, caption, 15, Palette::Quiet);
  auto* text = row->Find("Text");
  text->GetComponent<Engine::Ui::Text>()->alignment = Engine::Ui::TextAlign::MiddleLeft;
  FillParent(text, 38, 2, 62, 2);
  TopLeft(Panel(w, row, "Icon", Palette::Text, icon), 10, 12, 24, 24);
  auto* pill = Panel(w, row, "State", Palette::Offer, "rounded");
  TopRight(pill, 8, 10, 54, 28);
  FillParent(Label(w, pill, "Text", state, 14, Palette::Text, Engine::Ui::TextAlign::MiddleCenter, true));
  return row;
}

void SetToggleState(GameObject* row, const std::string& state, bool on) {
  auto* pill = row ? row->Find("State") : nullptr;
  if (!pill) return;
  if (auto* img = pill->GetComponent<Engine::Ui::Image>()) img->color = on ? Palette::Offer : Palette::Idle;
  if (auto* t = pill->Find("Text"))
    if (auto* label = t->GetComponent<Engine::Ui::Text>()) label->text = state;
}

GameObject* Fill(Engine::World& w, GameObject* parent, const std::string& name, Engine::Color color, bool radial,
                 float startFill) {
  auto* go = Panel(w, parent, name, color, radial ? "ring" : "rounded");
  // Panel has just added this image, so the lookup needs no null check.
  auto* img = go->GetComponent<Engine::Ui::Image>();
  img->fillMethod = radial ? Engine::Ui::FillMethod::Radial360 : Engine::Ui::FillMethod::Horizontal;
  img->SetFillAmount(startFill);
  return go;
}

RectTransform& Top(GameObject* go, float y, float width, float height, float x) {
  return Engine::Ui::Rt(go)->Anchor({0.5f, 0}).Pivot({0.5f, 0}).Position({x, y}).Size({width, height});
}
RectTransform& Bottom(GameObject* go, float yFromBottom, float width, float height, float x) {
  // A yFromBottom of 20 becomes y = -20, which puts the element's bottom edge 20 points above the
  // parent's.
  return Engine::Ui::Rt(go)->Anchor({0.5f, 1}).Pivot({0.5f, 1}).Position({x, -yFromBottom}).Size({width, height});
}
RectTransform& Middle(GameObject* go, float yFromCentre, float width, float height, float x) {
  // A positive yFromCentre moves the element down, a negative one up.
  return Engine::Ui::Rt(go)->Anchor({0.5f, 0.5f}).Pivot({0.5f, 0.5f}).Position({x, yFromCentre}).Size({width, height});
}
RectTransform& TopLeft(GameObject* go, float x, float y, float width, float height) {
  return Engine::Ui::Rt(go)->Anchor({0, 0}).Pivot({0, 0}).Position({x, y}).Size({width, height});
}
RectTransform& TopRight(GameObject* go, float xFromRight, float y, float width, float height) {
  return Engine::Ui::Rt(go)->Anchor({1, 0}).Pivot({1, 0}).Position({-xFromRight, y}).Size({width, height});
}
RectTransform& BottomLeft(GameObject* go, float x, float yFromBottom, float width, float height) {
  return Engine::Ui::Rt(go)->Anchor({0, 1}).Pivot({0, 1}).Position({x, -yFromBottom}).Size({width, height});
}
RectTransform& BottomRight(GameObject* go, float xFromRight, float yFromBottom, float width, float height) {
  return Engine::Ui::Rt(go)->Anchor({1, 1}).Pivot({1, 1}).Position({-xFromRight, -yFromBottom}).Size({width, height});
}
RectTransform& FillParent(GameObject* go, float left, float top, float right, float bottom) {
  // Unlike the placements above, this takes margins and no size, so the element grows and shrinks
  // with its parent.
  return Engine::Ui::Rt(go)->Stretch(left, top, right, bottom);
}

}  // namespace Korvanta::Content::Layout

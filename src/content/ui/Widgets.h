#pragma once
// Building blocks of the screen layouts: panels, labels and buttons, placed in canvas points
// (see docs/ui-canvas.md). Every helper returns the new element.

#include <string>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Korvanta::Content::Layout {

namespace Palette {
inline constexpr Engine::Color Backdrop{0.05f, 0.07f, 0.16f, 0.92f};
inline constexpr Engine::Color Panel{0.11f, 0.14f, 0.28f, 0.95f};
// A popup over a screen of buttons and words: opaque, or what lies under it reads through.
inline constexpr Engine::Color Popup{0.11f, 0.14f, 0.28f, 1};
// The store's own room: opaque, or the menu's plane shows as a dark shape under the cards.
inline constexpr Engine::Color Room{0.05f, 0.07f, 0.16f, 1};
inline constexpr Engine::Color Strip{0.03f, 0.04f, 0.10f, 0.55f};
inline constexpr Engine::Color Accent{1.0f, 0.55f, 0.12f, 1};   // the main action
inline constexpr Engine::Color Offer{0.18f, 0.72f, 0.36f, 1};   // rewarded offers
inline constexpr Engine::Color Advert{0.55f, 0.32f, 0.86f, 1};  // watch an advertisement
inline constexpr Engine::Color Quiet{0.25f, 0.29f, 0.45f, 1};   // secondary buttons
inline constexpr Engine::Color Idle{0.12f, 0.14f, 0.24f, 1};    // a setting that is off
inline constexpr Engine::Color Gold{1.0f, 0.80f, 0.20f, 1};
inline constexpr Engine::Color Gem{0.35f, 0.85f, 1.0f, 1};
inline constexpr Engine::Color Alert{0.92f, 0.20f, 0.25f, 1};
inline constexpr Engine::Color Text{1, 1, 1, 1};
inline constexpr Engine::Color SoftText{0.78f, 0.82f, 0.95f, 1};
inline constexpr Engine::Color Ink{0.05f, 0.07f, 0.16f, 1};  // text on bright panels
inline constexpr Engine::Color BarBack{0.02f, 0.03f, 0.08f, 0.7f};
inline constexpr Engine::Color Ring{1, 1, 1, 0.95f};
inline constexpr Engine::Color CardNormal{0.20f, 0.24f, 0.40f, 1};
inline constexpr Engine::Color CardSelected{0.25f, 0.85f, 0.40f, 1};
inline constexpr Engine::Color CardFocused{1.0f, 0.80f, 0.20f, 1};
inline constexpr Engine::Color Clear{0, 0, 0, 0};
inline constexpr Engine::Color Disc{0.16f, 0.30f, 0.58f, 0.95f};  // behind a result's score, until a theme tints it
// The rim of texts drawn straight over the scene (the HUD), which must read on every theme.
inline constexpr Engine::Color TextRim{0.02f, 0.03f, 0.08f, 0.6f};
}  // namespace Palette

// A bare element (a group) under `parent`.
Engine::GameObject* Group(Engine::World& w, Engine::GameObject* parent, const std::string& name);
// An element with an image. Decorative panels let presses through unless `blocks`.
Engine::GameObject* Panel(Engine::World& w, Engine::GameObject* parent, const std::string& name, Engine::Color color,
                          const std::string& sprite = "", bool blocks = false);
// An element with a text.
Engine::GameObject* Label(Engine::World& w, Engine::GameObject* parent, const std::string& name,
                          const std::string& text, float fontSize, Engine::Color color = Palette::Text,
                          Engine::Ui::TextAlign align = Engine::Ui::TextAlign::MiddleCenter, bool bold = false);
// An element with an image, a button and a caption child "Text" filling it.
Engine::GameObject* MakeButton(Engine::World& w, Engine::GameObject* parent, const std::string& name,
                               const std::string& caption, float fontSize, Engine::Color color);
// A settings row: a button with an icon, its name ("Text") and its state in a pill ("State"/"Text").
Engine::GameObject* ToggleRow(Engine::World& w, Engine::GameObject* parent, const std::string& name,
                              const std::string& caption, const std::string& icon, const std::string& state);
// Writes a row's state; green when `on`, grey otherwise.
void SetToggleState(Engine::GameObject* row, const std::string& state, bool on);
// A countdown ring or progress fill.
Engine::GameObject* Fill(Engine::World& w, Engine::GameObject* parent, const std::string& name, Engine::Color color,
                         bool radial, float startFill);

// Placement. y is measured down from the parent's top edge (or up from its bottom edge).
Engine::Ui::RectTransform& Top(Engine::GameObject* go, float y, float width, float height, float x = 0);
Engine::Ui::RectTransform& Bottom(Engine::GameObject* go, float yFromBottom, float width, float height, float x = 0);
Engine::Ui::RectTransform& Middle(Engine::GameObject* go, float yFromCentre, float width, float height, float x = 0);
Engine::Ui::RectTransform& TopLeft(Engine::GameObject* go, float x, float y, float width, float height);
Engine::Ui::RectTransform& TopRight(Engine::GameObject* go, float xFromRight, float y, float width, float height);
Engine::Ui::RectTransform& BottomLeft(Engine::GameObject* go, float x, float yFromBottom, float width, float height);
Engine::Ui::RectTransform& BottomRight(Engine::GameObject* go, float xFromRight, float yFromBottom, float width,
                                       float height);
Engine::Ui::RectTransform& FillParent(Engine::GameObject* go, float left = 0, float top = 0, float right = 0,
                                      float bottom = 0);

}  // namespace Korvanta::Content::Layout

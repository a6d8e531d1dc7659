#pragma once
// Queries over the shown UI: the element under a point, what the renderer draws, what the UI
// dump prints, and elements found by their full path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Engine::Ui {

class Image;
class Text;

// Every shown element of every canvas in drawing order, with its rectangle in points and the
// combined state of the canvas groups above it.
struct ElementVisit {
  GameObject* object;
  Rect rect;         // canvas points
  float groupAlpha;  // product of the canvas group alphas above and on it
  bool groupInteractable;
  bool groupBlocksRaycasts;
  int canvasIndex;  // position of its root canvas in drawing order
};
std::vector<ElementVisit> VisitShownElements(const World& world);

class Image;
// The colour an image is drawn in: its own colour times its material's, faded by the groups above
// it, and dimmed when it is the face of a button that cannot be pressed.
[[nodiscard]] Color DrawColorOf(const ElementVisit& visit, const Image& image);

// The topmost element under the pixel that catches pointers, or null.
[[nodiscard]] GameObject* RaycastAt(const World& world, float pixelX, float pixelY);

// What the renderer draws, back to front.
struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind;
  const GameObject* object;
  const Image* image;    // set for Kind::Image
  const Text* text;      // set for Kind::Text
  Rect rect;             // pixels
  Color color;           // the graphic's colour with the group alpha multiplied in
  float fontSizePixels;  // texts
  int canvasIndex;
};
std::vector<DrawItem> CollectDrawList(const World& world);

// One line of the UI dump.
struct ElementInfo {
  std::string path;
  std::string kind;  // Button, TextField, Image, Text or Rect
  std::optional<std::string> text;
  std::optional<float> fill;         // images with a fill method
  std::optional<bool> interactable;  // buttons and text fields
  bool focused = false;              // a text field that takes typing
  Rect rect;                         // pixels
  float alpha;
};
std::vector<ElementInfo> ShownElements(const World& world);
std::string FormatElement(const ElementInfo& info);

// The object at a full path of names from a scene root ("Canvas/Menu/Panel/Button"),
// shown or not; null when no object has that path.
[[nodiscard]] GameObject* FindByPath(const World& world, std::string_view path);
// True when the object is shown on a canvas (active, under a canvas, with a rectangle).
[[nodiscard]] bool IsShownElement(const GameObject* go);

}  // namespace Engine::Ui

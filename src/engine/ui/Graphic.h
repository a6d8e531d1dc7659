#pragma once
// Something the canvas draws in its element's rectangle: the base of Image and Text. A graphic
// with raycastTarget set catches pointers (even when fully transparent, which is how invisible
// touch areas are made).

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine::Ui {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

 protected:
  using Component::Component;
};

}  // namespace Engine::Ui

#pragma once
// Small looks of the screens that answer what is shown: a disc in the colours of the theme, a
// burst when a badge appears, a bar that says how full it is.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine::Ui {
class Image;
class Text;
}  // namespace Engine::Ui

namespace Korvanta::Content {

class Burst;

// Takes a colour of the theme of the moment each time it shows, one on which a white number reads
// (the disc behind a result's score). Without themes in the scene it keeps the layout's colour.
class ThemeTint : public Engine::Component {
 public:
  float minContrast = 3.5f;  // of white on it
  float alpha = 0.95f;
  void OnEnable() override;
};

// Plays `burst` each time its object shows (a badge that is news).
class PlayOnShow : public Engine::Component {
 public:
  Engine::Weak<Burst> burst;
  void OnEnable() override;
};

// Writes how full `fill` is, as a percentage, into the text of its own object.
class FillPercent : public Engine::Component {
 public:
  FillPercent() : Component(Engine::kUpdate) {}
  Engine::Weak<Engine::Ui::Image> fill;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace Korvanta::Content

#pragma once
// Small looks of the screens that answer what is shown: a disc in the colours of the theme, a
// burst when a badge appears, a bar that says how full it is.

#include <string>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine::Ui {
class Image;
class Text;
}  // namespace Engine::Ui

namespace Canvases {
class TopPanel;
}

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

// The hand-over of a run's gems, seen: while the result screen counts the run's gems down, the top
// panel goes back to the balance and counts up with it, a tick and a little jump for each gem, and
// stands at the new balance when the count ends (or is skipped). Only texts and scales change.
class GemTransfer : public Engine::Component {
 public:
  GemTransfer() : Component(Engine::kUpdate) {}
  Engine::Weak<Canvases::TopPanel> topPanel;
  Engine::Weak<Engine::GameObject> balanceLabel;  // the top panel's caption of the number
  Engine::Weak<Engine::GameObject> runGems;       // the result screen's gems, which jump too
  float stepSeconds = 0.1f;                       // the result screen's count-down speed
  Engine::AudioClipPtr tick;
  std::string soundSourceTag = "GameController";
  std::string balanceCaption = "GEMS";

  // The count-down of `gems` starts, from the balance `from`.
  void Begin(int from, int gems);
  void End();
  void Update() override;
  void OnDisable() override;

 private:
  void Show(int steps);
  bool running_ = false;
  int from_ = 0, gems_ = 0, shown_ = 0;
  float t_ = 0, jump_ = 0;
};

// Keeps a caption over its number readable on a landscape screen. A wide window keeps the
// layout's 640 points of height (and the banner's 90 under them), so a window of 800 x 600 draws a
// point under a pixel and the 12-point caption falls below the 12 pixels every text must have.
// There the caption grows in points, up to `maxSize`, into the top of the number's box, which is
// taller than its digits. A portrait screen keeps the layout's sizes exactly.
class CaptionFit : public Engine::Component {
 public:
  CaptionFit() : Component(Engine::kUpdate) {}
  Engine::Weak<Engine::GameObject> caption;  // a Text at the top of its parent, `captionHeight` tall
  Engine::Weak<Engine::GameObject> number;   // right under it, `numberHeight` tall
  float captionSize = 12, captionHeight = 14, numberHeight = 26;  // the layout's, in points
  float maxSize = 16;
  float minPixels = 12;
  void Update() override;
};

// An icon and the number beside it, centred as a pair in their group whatever the number's width
// ("1" or "999" gems under the score): the icon at the left of the pair, the number after a gap.
class PairCentre : public Engine::Component {
 public:
  PairCentre() : Component(Engine::kUpdate) {}
  Engine::Weak<Engine::GameObject> icon;    // left and top anchored in the group
  Engine::Weak<Engine::GameObject> number;  // a Text, left aligned, left and top anchored
  float gap = 8;
  void Update() override;
};

// The moment a run passes the best score it started with, where that is first known: "NEW BEST!"
// pops over the run with a fanfare, once per run (a revived run does not cheer again). A first
// run, with no best to pass, has nothing to cheer.
class NewBestCheer : public Engine::Component {
 public:
  NewBestCheer() : Component(Engine::kUpdate) {}
  Engine::Weak<Engine::GameObject> badge;  // hidden until the moment
  Engine::Weak<Burst> burst;
  Engine::AudioClipPtr fanfare;
  std::string soundSourceTag = "GameController";
  float shownSeconds = 1.6f;

  void OnEnable() override;
  void Update() override;

 private:
  bool armed_ = false, cheered_ = false;
  int best_ = 0;
  float t_ = 0;
};

}  // namespace Korvanta::Content

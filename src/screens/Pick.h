#pragma once
// One chest of the chest room: pressed while closed it asks to be opened; opened it holds its
// prize. The open look ("Open" with the prize text) is shown by the layout on OnItemPicked.

#include "core/Event.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class Pick : public Engine::Component {
 public:
  int prize = 0;
  Korvanta::Event OnItemPickedRequest;
  Korvanta::Event OnItemPicked;
  Engine::Ui::Button* button = nullptr;
  bool isOpened = false;
  Engine::Ui::Text* prizeText = nullptr;
  Engine::GameObject* opened = nullptr;

  void Render(int prize);
  [[nodiscard]] int GetPrize() const { return prize; }
  void Picked();

  void Awake() override { EnsureCreated(); }
  void EnsureCreated();

 private:
  void Pressed();
  bool created_ = false;
};

}  // namespace Canvases

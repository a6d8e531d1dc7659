#pragma once
// Shows every screen with fixed sample content, without a game behind it: one operation per
// screen, bound to the buttons of the demo scene.

#include "engine/Component.h"

namespace Canvases {

class Canvas;
class Store;
class CanvasPicks;

class GameManager : public Engine::Component {
 public:
  Engine::GameObject* canvasObject = nullptr;
  Engine::GameObject* storeObject = nullptr;
  Engine::GameObject* chestRoomObject = nullptr;
  Canvases::Canvas* canvas = nullptr;
  Canvases::Store* store = nullptr;
  Canvases::CanvasPicks* chestRoom = nullptr;

  void MainMenu();
  void StartGame();
  void GameOver();
  void LevelComplete();
  void ChestRoom();
  void Store();

  void Start() override;
};

}  // namespace Canvases

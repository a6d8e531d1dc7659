#pragma once
// The container of the five screens that share the main canvas. On creation it finds them
// (only shown ones are found, so the layout starts all five shown) and hides them.

#include "engine/Component.h"

namespace Canvases {

class MainMenu;
class LevelComplete;
class GameOver;
class Game;
class TopPanel;

class Canvas : public Engine::Component {
 public:
  MainMenu* mainMenu = nullptr;
  LevelComplete* levelComplete = nullptr;
  GameOver* gameOver = nullptr;
  Game* game = nullptr;
  TopPanel* topPanel = nullptr;

  void Awake() override;
};

}  // namespace Canvases

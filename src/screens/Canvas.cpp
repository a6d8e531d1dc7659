#include "screens/Canvas.h"

#include "engine/GameObject.h"
#include "screens/Game.h"
#include "screens/GameOver.h"
#include "screens/LevelComplete.h"
#include "screens/MainMenu.h"
#include "screens/TopPanel.h"

namespace Canvases {

void Canvas::Awake() {
  auto* go = gameObject();
  // All lookups finish before the first hiding, since only shown screens are found and hiding one
  // could conceal another beneath it.
  mainMenu = go->GetComponentInChildren<MainMenu>();
  levelComplete = go->GetComponentInChildren<LevelComplete>();
  gameOver = go->GetComponentInChildren<GameOver>();
  game = go->GetComponentInChildren<Game>();
  topPanel = go->GetComponentInChildren<TopPanel>();
  SetShown(mainMenu, false);
  SetShown(levelComplete, false);
  SetShown(gameOver, false);
  SetShown(game, false);
  SetShown(topPanel, false);
}

}  // namespace Canvases

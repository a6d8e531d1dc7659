#pragma once
// The run's and the menus' sound effects, made once per process (and synthesised when a backend
// first plays them), and which of them plays on which event of the Game scene.

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "run/GameTags.h"

namespace Engine::Ui {
class Button;
}
namespace Korvanta {
class StoreManager;
}
namespace Canvases {
class GameOver;
class Pick;
class StoreItem;
}  // namespace Canvases

namespace Korvanta::Content::Sounds {
Engine::AudioClipPtr StartGame();
Engine::AudioClipPtr PassWall();
Engine::AudioClipPtr Gem();
Engine::AudioClipPtr NearMiss();
Engine::AudioClipPtr GemTick();
Engine::AudioClipPtr Crash();
Engine::AudioClipPtr Revive();
Engine::AudioClipPtr ButtonPress();
Engine::AudioClipPtr ChestOpened();
Engine::AudioClipPtr Purchase();
Engine::AudioClipPtr LevelUp();
Engine::AudioClipPtr NewBest();
}  // namespace Korvanta::Content::Sounds

namespace Korvanta::Content {

// Sounds for the events that have no clip of their own on a component: every button press, a
// chest opened, an item bought or a won plane first seen in the store, the level bar filling. Played through the audio
// source of the object tagged `soundSourceTag`, so a sound outlives the screen that asked for it.
class EventSounds : public Engine::Component {
 public:
  std::string soundSourceTag = Tags::GameController;
  void Start() override;
  void OnDestroy() override;

 private:
  void Play(const Engine::AudioClipPtr& clip);
  std::vector<Engine::Weak<Engine::Ui::Button>> buttons_;
  std::vector<Engine::Weak<::Canvases::Pick>> picks_;
  std::vector<Engine::Weak<::Canvases::StoreItem>> cards_;
  Engine::Weak<StoreManager> store_;
  Engine::Weak<::Canvases::GameOver> gameOver_;
};

// On the player: the revived plane flying again ("Live") is heard.
class ReviveSound : public Engine::Component {
 public:
  std::string soundSourceTag = Tags::GameController;
  void Live();
  KRV_MESSAGES(ReviveSound, KRV_MESSAGE(ReviveSound, Live))
};

}  // namespace Korvanta::Content

#pragma once
// The store flow: joins the plane catalogue, the progress record and the store screen. It makes
// sure a starting plane is owned and flown, tells the screen the state of every plane, answers
// its purchase and watch-ad requests, keeps one plane in use, and puts the chosen plane into the
// scene when the store is closed. The game controller sets it up at start-up and opens the
// store from the main menu; the listeners it adds to the screens are its own and go with it.

#include <vector>

#include "core/Event.h"
#include "core/RenderOptions.h"
#include "engine/World.h"

namespace Engine {
class GameObject;
}

namespace Canvases {
class MainMenu;
class Store;
class StoreItem;
class TopPanel;
}  // namespace Canvases

namespace Korvanta {

class EconomyManager;
class StoreManager;

class StoreFlow : public Engine::ListenerOwner {
 public:
  // What the flow works with; any may be missing, and what needs it is then skipped.
  struct Parts {
    Engine::World* world = nullptr;  // makes and removes the flown plane
    StoreManager* catalogue = nullptr;
    EconomyManager* economy = nullptr;  // the gem balance
    Canvases::Store* store = nullptr;
    Canvases::TopPanel* topPanel = nullptr;     // shows the balance after a purchase
    Canvases::MainMenu* mainMenu = nullptr;     // the store shows once the menu has closed
    Engine::GameObject* planeHolder = nullptr;  // the flown plane is a child of it
  };

  // The starting plane owned (and in use if none is), one plane in use, the card listeners, and
  // `planeObject` set to the plane in use; then that plane is put into the scene.
  void SetUp(const Parts& parts);
  // The store button: the cards' state is taken now, and the store shows once the menu closed.
  void Open();
  void Render();

  // ---- The screen's requests.
  void PutInUse(Canvases::StoreItem* card);
  void ClearBadge(Canvases::StoreItem* card);
  void GrantWatchAd(Canvases::StoreItem* card);
  void Purchase(Canvases::StoreItem* card);
  void FlyChosenPlane();
  [[nodiscard]] std::vector<RenderOptions> BuildStoreRenderOptions() const;

  Engine::Prefab planeObject;  // template of the plane in use; the scene may give a first one
  Engine::GameObject* currentPlane = nullptr;
  std::vector<RenderOptions> storeRenderOptions;  // one map per card, as last handed over

 private:
  void FlyPlaneInUse();
  Parts parts_;
};

}  // namespace Korvanta

#include "engine/render/MainAction.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

namespace Engine::Gfx {

namespace {

// Lower-case letters only, so "ButtonNoThanks", "No_Thanks" and "nothanks" read alike.
std::string Key(const std::string& name) {
  std::string k;
  for (char c : name)
    if (std::isalpha(static_cast<unsigned char>(c)))
      k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

// Lower is better; -1 when the name is no main action.
int Rank(const GameObject* go) {
  static const char* const words[] = {"start", "play", "continue", "resume", "nothanks", "ok", "close", "next", "done"};
  for (const GameObject* g = go; g; g = g->parent()) {
    std::string k = Key(g->name());
    for (int i = 0; i < static_cast<int>(std::size(words)); ++i)
      if (k == words[i] || k == std::string("button") + words[i] || k == words[i] + std::string("button")) return i;
    if (g != go) break;  // the button itself or its direct parent ("Start"/"ButtonStart")
  }
  return -1;
}

bool Reachable(const World& world, GameObject* button) {
  auto* rt = button->GetComponent<Ui::RectTransform>();
  if (!rt) return false;
  Vec2 c = rt->pixelRect().center();
  for (GameObject* hit = Ui::RaycastAt(world, c.x, c.y); hit; hit = hit->parent())
    if (hit == button) return true;
  return false;
}

}  // namespace

GameObject* FindMainButton(const World& world) {
  GameObject* marked = nullptr;
  GameObject* named = nullptr;
  int bestRank = 1 << 30;
  for (const Ui::ElementVisit& v : Ui::VisitShownElements(world)) {  // back to front
    auto* b = v.object->GetComponent<Ui::Button>();
    if (!b || !b->IsInteractable() || !v.groupInteractable || !Reachable(world, v.object)) continue;
    if (auto* m = v.object->GetComponent<Ui::MainButton>(); m && m->enabled()) marked = v.object;
    int r = Rank(v.object);
    if (r >= 0 && r <= bestRank) {
      bestRank = r;
      named = v.object;
    }
  }
  return marked ? marked : named;
}

bool PressMainButton(const World& world) {
  GameObject* b = FindMainButton(world);
  return b && Ui::EventSystem::PressCenterOf(b);
}

}  // namespace Engine::Gfx

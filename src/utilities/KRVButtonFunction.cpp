#include "utilities/KRVButtonFunction.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta {

void KRVButtonFunction::Start() {
  if (!targetObject) targetObject = world().FindWithTag(targetTag);
}

void KRVButtonFunction::ExecuteMouseDown() {
  Engine::GameObject* target = targetObject.get();
  if (mouseDownFunction.empty() || !target) return;
  target->SendMessage(mouseDownFunction, Engine::MessageArg::Number(parameter));
}

}  // namespace Korvanta

#include "utilities/KRVLoadLevel.h"

#include "engine/GameObject.h"
#include "engine/PlatformInfo.h"

namespace Korvanta {

void KRVLoadLevel::Start() {
  // An assigned source is kept; the tag is searched only when there is none.
  if (!soundSource)
    if (Engine::GameObject* found = world().FindWithTag(soundSourceTag)) soundSource = found;
}

void KRVLoadLevel::BeginLoad(Routine routine) {
  StartRoutine(std::move(routine));
  if (transitionEffect) world().Instantiate(transitionEffect);
  Engine::GameObject* holder = soundSource.get();
  if (holder && soundLoad)
    if (auto* source = holder->GetComponent<Engine::AudioSource>()) source->PlayOneShot(soundLoad, 1);
}

void KRVLoadLevel::LoadURL() { BeginLoad(ExecuteLoadURL()); }
void KRVLoadLevel::LoadLevel() { BeginLoad(ExecuteLoadLevel()); }
void KRVLoadLevel::RestartLevel() { BeginLoad(ExecuteRestartLevel()); }

Routine KRVLoadLevel::ExecuteLoadURL() {
  world().time().timeScale = 1;
  co_await Engine::WaitForSeconds{loadDelay};
  Engine::PlatformInfo::OpenURL(urlName);  // refuses anything but http and https
}

Routine KRVLoadLevel::ExecuteLoadLevel() {
  world().time().timeScale = 1;
  co_await Engine::WaitForSeconds{loadDelay};
  world().LoadScene(levelName);  // an unknown name loads nothing
}

Routine KRVLoadLevel::ExecuteRestartLevel() {
  world().time().timeScale = 1;
  co_await Engine::WaitForSeconds{loadDelay};
  world().LoadScene(world().activeSceneName());
}

}  // namespace Korvanta

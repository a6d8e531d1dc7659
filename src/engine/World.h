#pragma once
// The scene and its frames (Step). One frame: accumulate scaled time; run zero or more fixed
// physics steps of 0.02 s (each: Start for new components, step operations, then contact
// detection and entry calls); Start for new components; per-frame operations; late operations;
// resume routines whose wait ended and timed calls that are due (not while game time is held);
// destroy what was destroyed this frame; apply a pending scene load. The catch-up is capped so a
// stall never replays seconds of steps.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/Routine.h"
#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"

namespace Engine {

class Physics;
class Input;
class RenderSettings;
class AudioSystem;

struct TimeState {
  float deltaTime = 0;  // scaled frame time
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;  // game time of one physics step
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // cap on the game time one frame may catch up
  double time = 0;                       // scaled time at the start of this frame
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the platform goes
  int vSyncCount = 1;
  bool inFixedStep = false;
};

// A named builder of an object tree. Copying it (World::Instantiate) builds a fresh tree named
// after the template with "(Clone)" appended.
struct Prefab {
  std::string name;
  std::function<GameObject*(World&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // There is no current world: several may run in one process (a replay verified on another
  // thread while the game plays). A component has its own (Component::world()); everything else
  // is handed the world it works on (docs/engine-contract.md, "Worlds side by side").

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  void Destroy(GameObject* object);    // at the end of the frame
  void Destroy(Component* component);  // at the end of the frame
  void Destroy(GameObject* object, float delay);
  void DontDestroyOnLoad(GameObject* object);
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The same into `out` (emptied first), for a caller that asks every frame and keeps the list.
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  [[nodiscard]] GameObject* Find(std::string_view path) const;  // active, from a root
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    for (auto* r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // FindObjectsOfType for several kinds in one walk of the scene, each list in scene order.
  template <class... Ts>
  [[nodiscard]] std::tuple<std::vector<Ts*>...> FindObjectsOfTypes(bool includeInactive = false) const {
    std::vector<Component*> all;
    for (auto* r : roots_) r->GetComponentsInChildren<Component>(all, includeInactive);
    std::tuple<std::vector<Ts*>...> out;
    for (Component* c : all) std::apply([c](auto&... lists) { (CollectAs(c, lists), ...); }, out);
    return out;
  }
  [[nodiscard]] const PoolVector<GameObject*>& roots() const { return roots_; }
  [[nodiscard]] size_t ObjectCount() const { return objectCount_; }
  // Where the objects and components of this world live (engine/ObjectPool.h).
  [[nodiscard]] ObjectPool& pool() { return pool_; }

  // While a build scope is open, new components wait; when the outermost scope closes, each
  // one that is active in the hierarchy gets Awake and OnEnable, in the order they were added.
  // Scene builders and templates run inside one, so fields are set before Awake.
  // A scope opened while the engine is waking components (Instantiate inside Awake) wakes its
  // own components when it closes, so that the copy is ready when Instantiate returns.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(w), mark_(w.pendingAwake_.size()) { ++w_.buildDepth_; }
    ~BuildScope() { w_.EndBuild(mark_); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
    size_t mark_;
  };

  // Frames.
  void Step(float realDeltaSeconds);
  void StepFrames(int frames, float realDeltaSeconds = 1.0f / 60.0f);
  void StepSeconds(float seconds, float realDeltaSeconds = 1.0f / 60.0f);
  [[nodiscard]] TimeState& time() { return time_; }
  [[nodiscard]] const TimeState& time() const { return time_; }
  // Frame time as seen by the code that runs now: the step length inside a physics step.
  [[nodiscard]] float deltaTime() const { return time_.inFixedStep ? time_.fixedDeltaTime : time_.deltaTime; }
  void SetPaused(bool paused);  // the application lost or regained focus
  [[nodiscard]] bool applicationPaused() const { return appPaused_; }
  // Holds on game time, each under its own reason (a full-screen advertisement, ...). While any
  // hold is on, frames still run (the UI, the ad network and unscaled time go on) but game time
  // stands still: no physics step, a frame time of 0, and routines, timed calls and delayed
  // destruction wait. Holds are kept apart from `timeScale` and the application pause, so
  // releasing one never resumes a game that was paused for another reason.
  void HoldTime(std::string_view reason, bool hold);
  [[nodiscard]] bool timeHeld() const { return !timeHolds_.empty(); }
  [[nodiscard]] bool timeHeldFor(std::string_view reason) const;

  // Scenes.
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  [[nodiscard]] bool HasScene(std::string_view name) const;
  void LoadScene(const std::string& name);     // applied at the end of the frame
  bool LoadSceneNow(const std::string& name);  // applied at once (start-up)
  [[nodiscard]] const std::string& activeSceneName() const { return activeScene_; }
  [[nodiscard]] int sceneLoads() const { return sceneLoads_; }
  [[nodiscard]] bool loadPending() const { return pendingScene_.has_value(); }

  // Routines and timed calls (used through Component).
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  void AddTimer(Component* owner, std::function<void()> fn, float delay, float rate);
  void CancelTimers(Component* owner);
  [[nodiscard]] size_t PendingTimers(const Component* owner) const;
  [[nodiscard]] size_t RunningRoutines() const;

  // The world's clock of changes: every change of a transform, and every component added to an
  // object or destroyed, takes the next stamp; what is worked out from them is kept with the
  // stamp it was worked out at.
  uint64_t NextStamp() { return ++stamp_; }
  [[nodiscard]] uint64_t stamp() const { return stamp_; }
  void ComponentsChanged() { componentsChangedAt_ = NextStamp(); }
  [[nodiscard]] uint64_t componentsChangedAt() const { return componentsChangedAt_; }

  // Subsystems.
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Physics& physics() { return *physics_; }
  [[nodiscard]] Input& input() { return *input_; }
  [[nodiscard]] RenderSettings& renderSettings() { return *renderSettings_; }
  [[nodiscard]] AudioSystem& audio() { return *audio_; }
  // The stored settings this world reads and writes: the one given (not owned, it outlives the
  // world), else an in-memory store of the world's own.
  [[nodiscard]] SettingsStore& settings() const { return settings_ ? *settings_ : *ownSettings_; }
  void UseSettings(SettingsStore* store) { settings_ = store; }

  // The value of a PerWorld field in this world (engine/PerWorld.h).
  // A const world makes a value on first use too: it reads as the field's fresh value.
  template <class T>
  T& SlotValue(size_t slot) {
    return const_cast<T&>(static_cast<const World*>(this)->SlotValue<T>(slot));
  }
  template <class T>
  const T& SlotValue(size_t slot) const {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    auto& value = slots_[slot];
    if (!value) value = std::make_shared<T>();
    return *static_cast<const T*>(value.get());
  }
  static size_t NewSlot();
  // Expires when the world goes: for what may outlive it (an ad network a test keeps).
  [[nodiscard]] std::weak_ptr<void> aliveToken() const { return alive_; }

  // Hook run after each frame's own work (the frame loop of a backend draws here).
  std::function<void()> onFrameEnd;
  // Run at the start of the per-frame phase, right after the frame's pointer events are
  // dispatched and before any component's Update (the ad network delivers its notifications here).
  // A hook may add hooks (a service made on first use); they run in the same frame, after it. A
  // deque, so that the hook that adds them stays where it is while it runs.
  std::deque<std::function<void()>> preUpdate;

 private:
  friend class GameObject;
  friend class Component;
  struct RoutineEntry;
  struct Timer;

  template <class T>
  static void CollectAs(Component* c, std::vector<T*>& list) {
    if (auto* t = detail::ComponentAs<T>(c)) list.push_back(t);
  }
  void EndBuild(size_t mark);
  void Awaken(Component* c);
  void OnComponentAdded(Component* c);
  void OnActivated(GameObject* go);    // became active in hierarchy
  void OnDeactivated(GameObject* go);  // became inactive in hierarchy
  void SetComponentEnabled(Component* c, bool enabled);
  // OnEnable, and the component's Start queued if it has not had it yet.
  void NotifyEnabled(Component* c);
  void NotifyDisabled(Component* c);
  // Whether a component in an update list gets this step's or frame's call.
  static bool MayRun(const Component* c);
  void RunStarts();
  void FixedStep();
  void ResumeRoutines();
  void DropFinishedRoutines();
  void RunTimers();
  void FlushDestroyed();
  void DestroyNow(GameObject* go);
  void DestroyTrees(const std::vector<GameObject*>& tops);  // in this order, each as if alone
  void DestroyNow(Component* c);
  void KillRoutine(RoutineEntry& e);
  void MarkFinished(RoutineEntry& e);
  void ResumeEntry(RoutineEntry* e);
  void FinishRoutine(RoutineEntry* e);
  RoutineEntry* FindRoutine(RoutineId id);
  void ApplySceneLoad(const std::string& name);
  void TagChanged(GameObject* go, const std::string& oldTag);
  void Unregister(Component* c);
  void Compact();

  // First of all: every object and component lives in its blocks.
  ObjectPool pool_;
  // Declared next, so that the values outlive every object (listeners leave a PerWorld event
  // as their owners are destroyed).
  mutable std::vector<std::shared_ptr<void>> slots_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  TimeState time_;
  uint64_t stamp_ = 0;
  uint64_t componentsChangedAt_ = 0;
  Random random_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<RenderSettings> renderSettings_;
  std::unique_ptr<AudioSystem> audio_;
  SettingsStore* settings_ = nullptr;
  std::unique_ptr<SettingsStore> ownSettings_;

  PoolVector<GameObject*> roots_{PoolAllocator<GameObject*>(pool_)};
  size_t objectCount_ = 0;
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  // The list of "Untagged", where every object starts: found once, not at every object made.
  std::vector<GameObject*>* untagged_ = &tagged_[Tags::Untagged];

  int buildDepth_ = 0;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
  bool needsCompact_ = false;

  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct DelayedDestroy {
    std::weak_ptr<void> token;
    GameObject* object;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<Timer> timers_;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  int sceneLoads_ = 0;
  double fixedAccumulator_ = 0;
  bool appPaused_ = false;
  std::vector<std::string> timeHolds_;
};

}  // namespace Engine

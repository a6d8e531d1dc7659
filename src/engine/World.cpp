#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/MemorySettings.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"

namespace Engine {

namespace {
// PerWorld fields are numbered as they are made, at static initialisation, on any thread.
std::atomic<size_t> slotCount{0};
}  // namespace

size_t World::NewSlot() { return slotCount.fetch_add(1); }

struct World::RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;
  Routine::Handle handle{};
  double resumeAt = 0;
  int64_t minFrame = 0;
  RoutineId waitingOn = 0;
  bool running = false;
  bool finished = false;
};

struct World::Timer {
  Component* owner;
  std::weak_ptr<void> token;
  std::function<void()> fn;
  double at;
  float rate;
  bool dead = false;
};

World::World(uint64_t seed)
    : random_(seed),
      physics_(std::make_unique<Physics>()),
      input_(std::make_unique<Input>()),
      renderSettings_(std::make_unique<RenderSettings>()),
      audio_(std::make_unique<AudioSystem>()),
      ownSettings_(std::make_unique<MemorySettings>()) {}

World::~World() {
  // Proper destruction, so that listeners on static events are taken away by their owners.
  DestroyTrees(std::vector<GameObject*>(roots_.begin(), roots_.end()));
  for (auto& e : routines_)
    if (e->handle) e->handle.destroy();
  routines_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto* go = new (pool_) GameObject(*this, std::move(name));
  ++objectCount_;
  untagged_->push_back(go);
  go->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(go);
  go->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  return go;
}

namespace {
// A fresh copy of the template's tree, named after it, under `parent`; `place` poses its root
// before the copy wakes.
template <class Place>
GameObject* BuildCopy(World& world, const Prefab& prefab, GameObject* parent, Place place) {
  if (!prefab) return nullptr;
  World::BuildScope scope(world);
  GameObject* root = prefab.build(world);
  if (!root) return nullptr;
  root->SetName(prefab.name + "(Clone)");
  if (parent) root->SetParent(parent, false);
  place(*root);
  return root;
}
}  // namespace

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
  return BuildCopy(*this, prefab, parent, [](GameObject&) {});
}

GameObject* World::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, GameObject* parent) {
  return BuildCopy(*this, prefab, parent, [&](GameObject& root) {
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
  });
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  object->destroyed_ = true;
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  ComponentsChanged();
  componentDestroyQueue_.push_back(component);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay <= 0) return Destroy(object);
  delayedDestroys_.push_back({object->aliveToken(), object, time_.time + delay});
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  root->dontDestroyOnLoad_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = tagged_.find(std::string(tag));
  if (it == tagged_.end()) return nullptr;
  for (auto* go : it->second)
    if (go->activeInHierarchy_ && !go->IsDestroyedInHierarchy()) return go;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  auto it = tagged_.find(std::string(tag));
  if (it == tagged_.end()) return;
  for (auto* go : it->second)
    if (go->activeInHierarchy_ && !go->IsDestroyedInHierarchy()) out.push_back(go);
}

GameObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto* r : roots_)
    if (r->name() == first && r->activeInHierarchy_ && !r->destroyed_) {
      if (slash == std::string_view::npos) return r;
      if (auto* f = r->Find(path.substr(slash + 1)); f && f->activeInHierarchy_) return f;
    }
  return nullptr;
}

void World::TagChanged(GameObject* go, const std::string& oldTag) {
  auto& old = tagged_[oldTag];
  old.erase(std::remove(old.begin(), old.end(), go), old.end());
  tagged_[go->tag()].push_back(go);
}

// ---------------------------------------------------------------- life cycle

void World::EndBuild(size_t mark) {
  if (--buildDepth_ > 0) return;
  // Only this scope's own entries: an Awake that builds objects (a nested scope) wakes those
  // when its scope closes, and the entries before `mark` belong to the pass that is running.
  for (size_t i = mark; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (c && !c->destroyed_ && c->gameObject_->activeInHierarchy_) Awaken(c);
  }
  if (pendingAwake_.size() > mark) pendingAwake_.resize(mark);
}

void World::OnComponentAdded(Component* c) {
  if (!c->gameObject_->activeInHierarchy_) return;
  if (buildDepth_ > 0)
    pendingAwake_.push_back(c);
  else
    Awaken(c);
}

void World::Awaken(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  if (c->updateMask_ & kUpdate) updaters_.push_back(c);
  if (c->updateMask_ & kFixedUpdate) fixedUpdaters_.push_back(c);
  if (c->updateMask_ & kLateUpdate) lateUpdaters_.push_back(c);
  c->Awake();
  if (c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_ && !c->enableNotified_) NotifyEnabled(c);
}

void World::NotifyEnabled(Component* c) {
  c->enableNotified_ = true;
  c->OnEnable();
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
}

void World::NotifyDisabled(Component* c) {
  c->enableNotified_ = false;
  c->OnDisable();
}

void World::OnActivated(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      if (buildDepth_ > 0)
        pendingAwake_.push_back(c);
      else
        Awaken(c);
    } else if (c->enabled_ && !c->enableNotified_) {
      NotifyEnabled(c);
    }
  }
}

void World::OnDeactivated(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->enableNotified_) NotifyDisabled(c);
    StopRoutines(c);
  }
}

void World::SetComponentEnabled(Component* c, bool enabled) {
  if (!c->gameObject_->activeInHierarchy_ || !c->awoken_ || c->destroyed_) return;
  if (enabled && !c->enableNotified_) {
    NotifyEnabled(c);
  } else if (!enabled && c->enableNotified_) {
    NotifyDisabled(c);
  }
}

void World::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

// ---------------------------------------------------------------- frames

bool World::MayRun(const Component* c) {
  return c && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_;
}

void World::Step(float realDt) {
  if (realDt < 0) realDt = 0;
  time_.frameCount++;
  audio_->NewFrame(realDt);
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  float scaled = timeHeld() ? 0.0f : realDt * time_.timeScale;
  if (scaled > time_.maximumDeltaTime) scaled = time_.maximumDeltaTime;
  time_.deltaTime = scaled;
  time_.time += scaled;

  fixedAccumulator_ += scaled;
  const double step = time_.fixedDeltaTime;
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    FixedStep();
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  RunStarts();
  input_->DispatchPointerEvents();
  input_->DispatchTextEvents();
  for (size_t i = 0; i < preUpdate.size(); ++i) preUpdate[i]();  // by index: a hook may add hooks
  for (size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (MayRun(c)) c->Update();
  }
  for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
    Component* c = lateUpdaters_[i];
    if (MayRun(c)) c->LateUpdate();
  }
  // A routine waiting for the next frame would otherwise go on while the game stands still.
  const bool held = timeHeld();
  if (!held) {
    ResumeRoutines();
    RunTimers();
  } else {
    // Routines stopped while the game stands still (a scene torn down behind an advertisement)
    // are dropped all the same, so that the list does not grow with every reload.
    DropFinishedRoutines();
  }
  for (auto& d : delayedDestroys_)
    if (!held && !d.token.expired() && time_.time >= d.at) {
      Destroy(d.object);
      d.token.reset();
    }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.token.expired(); });
  FlushDestroyed();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    pendingScene_.reset();
    ApplySceneLoad(name);
  }
  input_->EndFrame();
  if (onFrameEnd) onFrameEnd();
  Compact();
}

void World::FixedStep() {
  time_.inFixedStep = true;
  input_->SetInPhysicsStep(true);
  time_.fixedTime += time_.fixedDeltaTime;
  RunStarts();
  for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
    Component* c = fixedUpdaters_[i];
    if (MayRun(c)) c->FixedUpdate();
  }
  physics_->Step();
  time_.inFixedStep = false;
  input_->SetInPhysicsStep(false);
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
  const int frames = static_cast<int>(std::lround(seconds / dt));
  StepFrames(frames, dt);
}

void World::SetPaused(bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  audio_->SetPaused(paused, this);
  for (auto* r : std::vector<GameObject*>(roots_.begin(), roots_.end())) {
    std::vector<Component*> all;
    r->GetComponentsInChildren<Component>(all, true);
    for (auto* c : all)
      if (c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
  }
}

void World::HoldTime(std::string_view reason, bool hold) {
  auto it = std::find(timeHolds_.begin(), timeHolds_.end(), reason);
  if (hold && it == timeHolds_.end()) timeHolds_.emplace_back(reason);
  if (!hold && it != timeHolds_.end()) timeHolds_.erase(it);
  // A game held still (behind a full-screen advertisement) is silent too, and goes on where it was.
  audio_->SetPaused(timeHeld(), &timeHolds_);
}

bool World::timeHeldFor(std::string_view reason) const {
  return std::find(timeHolds_.begin(), timeHolds_.end(), reason) != timeHolds_.end();
}

// ---------------------------------------------------------------- destruction

void World::FlushDestroyed() {
  // Taken one at a time from the queues themselves: destroying an object takes its subtree
  // (and anything of it still queued) out of them, and OnDestroy may queue more.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    if (!componentDestroyQueue_.empty()) {
      Component* c = componentDestroyQueue_.front();
      componentDestroyQueue_.erase(componentDestroyQueue_.begin());
      DestroyNow(c);
      continue;
    }
    GameObject* go = destroyQueue_.front();
    destroyQueue_.erase(destroyQueue_.begin());
    DestroyNow(go);
  }
}

void World::Unregister(Component* c) {
  StopRoutines(c);
  auto clear = [c, this](std::vector<Component*>& v) {
    for (auto& p : v)
      if (p == c) {
        p = nullptr;
        needsCompact_ = true;
      }
  };
  if (c->updateMask_ & kUpdate) clear(updaters_);
  if (c->updateMask_ & kFixedUpdate) clear(fixedUpdaters_);
  if (c->updateMask_ & kLateUpdate) clear(lateUpdaters_);
  for (auto& s : startQueue_)
    if (s == c) s = nullptr;
  // Nulled, not erased: a wake-up pass may be walking the list by index.
  for (auto& s : pendingAwake_)
    if (s == c) s = nullptr;
}

void World::DestroyNow(Component* c) {
  GameObject* go = c->gameObject_;
  c->destroyed_ = true;
  ComponentsChanged();
  if (c->enableNotified_) NotifyDisabled(c);
  if (c->awoken_) c->OnDestroy();
  c->DisconnectListeners();  // from here on nothing raised reaches it
  Unregister(c);
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

void World::DestroyNow(GameObject* go) { DestroyTrees({go}); }

void World::DestroyTrees(const std::vector<GameObject*>& tops) {
  ComponentsChanged();
  // Each tree in turn, as if destroyed alone: disable notifications for the whole subtree first,
  // then destruction, children first; then it is detached and every weak reference to it reads
  // as null. What is left (taking it out of the world's lists, freeing it) is done once for all
  // the trees: tree by tree and object by object it grew with the square of the objects.
  std::vector<GameObject*> freed;
  bool rootsFreed = false;
  for (GameObject* go : tops) {
    if (go->freeing_) continue;
    go->destroyed_ = true;
    const size_t first = freed.size();
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      auto* g = stack.back();
      stack.pop_back();
      freed.push_back(g);
      for (auto* ch : g->children_) stack.push_back(ch);
    }
    for (size_t k = first; k < freed.size(); ++k) {
      GameObject* g = freed[k];
      g->destroyed_ = true;
      g->freeing_ = true;
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        c->destroyed_ = true;
        if (c->enableNotified_) NotifyDisabled(c);
      }
    }
    for (size_t k = freed.size(); k-- > first;) {
      GameObject* g = freed[k];
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->awoken_) c->OnDestroy();
        c->DisconnectListeners();  // from here on nothing raised reaches it
      }
      g->DisconnectListeners();
    }
    // A root leaves the list of roots with the others at the end, in one pass: one at a time
    // that grew with the square of the roots. Until then it is still listed, but destroyed and
    // with every component destroyed, so a search from the roots finds nothing of it.
    if (go->parent_)
      std::erase(go->parent_->children_, go);
    else
      rootsFreed = true;
    for (size_t k = first; k < freed.size(); ++k) {
      freed[k]->alive_.reset();
      freed[k]->tokenRetired_ = true;
      for (auto& c : freed[k]->components_) {
        c->alive_.reset();
        c->tokenRetired_ = true;
      }
    }
    objectCount_ -= freed.size() - first;
    std::reverse(freed.begin() + static_cast<std::ptrdiff_t>(first), freed.end());  // children first
  }
  if (freed.empty()) return;
  if (rootsFreed) std::erase_if(roots_, [](const GameObject* g) { return g->freeing_; });
  auto freeing = [](const Component* c) { return c && c->gameObject_->freeing_; };
  for (auto& e : routines_)
    if (!e->finished && freeing(e->owner)) KillRoutine(*e);
  for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
    for (auto& p : *list)
      if (freeing(p)) {
        p = nullptr;
        needsCompact_ = true;
      }
  // Nulled, not erased: a wake-up pass may be walking these by index.
  for (auto* list : {&startQueue_, &pendingAwake_})
    for (auto& p : *list)
      if (freeing(p)) p = nullptr;
  std::vector<std::vector<GameObject*>*> tagLists;
  for (auto* g : freed) {
    auto* list = g->tag_ == Tags::Untagged ? untagged_ : &tagged_[g->tag_];
    if (std::find(tagLists.begin(), tagLists.end(), list) == tagLists.end()) tagLists.push_back(list);
  }
  for (auto* list : tagLists) std::erase_if(*list, [](const GameObject* g) { return g->freeing_; });
  std::erase_if(destroyQueue_, [](const GameObject* g) { return g->freeing_; });
  std::erase_if(componentDestroyQueue_, [](const Component* c) { return c->gameObject_->freeing_; });
  for (auto* g : freed) delete g;
}

void World::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase(updaters_, nullptr);
  std::erase(fixedUpdaters_, nullptr);
  std::erase(lateUpdaters_, nullptr);
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::LoadScene(const std::string& name) {
  if (HasScene(name))
    pendingScene_ = name;
  else
    std::fprintf(stderr, "korvanta: no scene named \"%s\"; staying in \"%s\"\n", name.c_str(), activeScene_.c_str());
}

bool World::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    std::fprintf(stderr, "korvanta: no scene named \"%s\"\n", name.c_str());
    return false;
  }
  ApplySceneLoad(name);
  return true;
}

void World::ApplySceneLoad(const std::string& name) {
  std::vector<GameObject*> leaving;
  for (auto* r : roots_)
    if (!r->dontDestroyOnLoad_) leaving.push_back(r);
  DestroyTrees(leaving);
  FlushDestroyed();
  activeScene_ = name;
  ++sceneLoads_;
  auto builder = scenes_.find(name)->second;  // copied: a builder may register scenes
  BuildScope scope(*this);
  builder(*this);
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component* owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return 0;
  if (!owner || owner->destroyed_ || !owner->gameObject_->activeInHierarchy_) {
    handle.destroy();  // a routine cannot start on a hidden object
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = owner;
  entry->handle = handle;
  ++owner->liveRoutines_;
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  ResumeEntry(e);
  return e->id;
}

World::RoutineEntry* World::FindRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) return r.get();
  return nullptr;
}

void World::MarkFinished(RoutineEntry& e) {
  if (e.finished) return;
  e.finished = true;
  --e.owner->liveRoutines_;
}

void World::FinishRoutine(RoutineEntry* done) {
  MarkFinished(*done);
  if (done->handle) done->handle.destroy();
  done->handle = {};
  // A routine that waited for this one goes on at once, as a call that returned would.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry* w = routines_[i].get();
    if (w->waitingOn != done->id) continue;
    w->waitingOn = 0;
    if (!w->finished && w->owner->gameObject_->activeInHierarchy_) ResumeEntry(w);
  }
}

void World::ResumeEntry(RoutineEntry* e) {
  // Entries live on the heap, so `e` stays valid while routines start more routines.
  for (;;) {
    e->running = true;
    e->handle.resume();
    e->running = false;
    if (e->finished || e->handle.done()) {  // killed while it ran, or returned
      FinishRoutine(e);
      return;
    }
    auto& p = e->handle.promise();
    auto wait = std::exchange(p.wait, Routine::WaitKind::None);
    switch (wait) {
      case Routine::WaitKind::Seconds:
        e->resumeAt = time_.time + p.seconds;
        e->minFrame = time_.frameCount + 1;
        return;
      case Routine::WaitKind::Routine: {
        RoutineId child = StartRoutine(e->owner, Routine(std::exchange(p.inner, {})));
        if (e->finished) return;  // the inner routine hid the object: both are over
        RoutineEntry* c = FindRoutine(child);
        if (c && !c->finished) {
          e->waitingOn = child;
          return;
        }
        continue;  // the inner routine ended without waiting: go straight on
      }
      case Routine::WaitKind::NextFrame:
      case Routine::WaitKind::None:
      default:
        e->resumeAt = -std::numeric_limits<double>::infinity();
        e->minFrame = time_.frameCount + 1;
        return;
    }
  }
}

void World::ResumeRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->finished || e->waitingOn) continue;
    if (time_.frameCount < e->minFrame || time_.time < e->resumeAt) continue;
    if (!e->owner->gameObject_->activeInHierarchy_) continue;
    ResumeEntry(e);
  }
  DropFinishedRoutines();
}

void World::DropFinishedRoutines() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
}

void World::KillRoutine(RoutineEntry& e) {
  if (e.finished) return;
  MarkFinished(e);
  if (!e.running && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void World::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) KillRoutine(*e);
}

void World::StopRoutines(Component* owner) {
  if (owner->liveRoutines_ == 0) return;
  for (auto& e : routines_)
    if (e->owner == owner) {
      KillRoutine(*e);
      if (owner->liveRoutines_ == 0) return;
    }
}

size_t World::RunningRoutines() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (!e->finished) ++n;
  return n;
}

void World::AddTimer(Component* owner, std::function<void()> fn, float delay, float rate) {
  timers_.push_back({owner, owner->aliveToken(), std::move(fn), time_.time + delay, rate});
}

void World::CancelTimers(Component* owner) {
  for (auto& t : timers_)
    if (t.owner == owner) t.dead = true;
}

size_t World::PendingTimers(const Component* owner) const {
  size_t n = 0;
  for (auto& t : timers_)
    if (t.owner == owner && !t.dead && !t.token.expired()) ++n;
  return n;
}

void World::RunTimers() {
  // A repeating call keeps to game time: one that fell due several times since the last frame
  // runs that many times, up to a bound, after which it skips ahead rather than stall a frame.
  constexpr int kMaxCatchUp = 100;
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    for (int round = 0;; ++round) {
      Timer& t = timers_[i];
      if (t.dead || t.token.expired()) {
        t.dead = true;
        break;
      }
      if (time_.time < t.at || !t.owner->gameObject_->activeInHierarchy_) break;
      auto fn = t.fn;  // the call may add timers, which moves this one
      if (t.rate > 0) {
        t.at += t.rate;
        if (round + 1 >= kMaxCatchUp && t.at <= time_.time) t.at = time_.time + t.rate;
      } else {
        t.dead = true;
      }
      fn();
    }
  }
  std::erase_if(timers_, [](const Timer& t) { return t.dead || t.token.expired(); });
}

}  // namespace Engine

#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"

namespace Korvanta::App {

namespace {

constexpr float kPi = 3.14159265358979f;
// What a player learns of the feel: how long the plane takes to follow (it closes 8% of the gap
// every 0.02 s step: about a quarter second).
constexpr float kPlaneLag = 0.245f;
// The part of a ring the plane is inside of: its depth and the plane's own size.
constexpr float kPassedBehind = 0.65f;
// Where the finger rests on the touch zone, and how far it may wander before it is lifted.
const Engine::Vec2 kFingerHome{180, 420};
constexpr float kFingerMinX = 24, kFingerMaxX = 336;
constexpr float kWallArc = 30;  // twelve walls around
// Degrees by which another opening must be nearer before the one chosen is given up.
constexpr float kSwitchMargin = 45;

float Wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360;
  return a - 180;
}

float AngleOf(const Engine::Vec3& p) { return std::atan2(p.y, p.x) * 180 / kPi; }

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Autopilot::Tuning Autopilot::TuningFor(float skill) {
  float s = std::clamp(skill, 0.0f, 1.0f);
  float u = 1 - s;  // how far from perfect
  Tuning t;
  t.reactionDelay = 0.03f + 0.45f * u * u + 0.1f * u;
  t.aimError = 26 * u * std::sqrt(u) + 3 * u;
  t.fatigue = 40;
  t.jitter = 6 * u;
  t.lead = s;
  t.lagAllowance = s * s;
  t.fingerSense = std::sqrt(s);
  t.tapDelay = 0.35f + 0.5f * u;
  return t;
}

Autopilot::Autopilot(Engine::World& world, float skill, uint64_t seed)
    : world_(world),
      controller_(world),
      skill_(std::clamp(skill, 0.0f, 1.0f)),
      tuning_(TuningFor(skill_)),
      random_(seed * 0x9E3779B97F4A7C15ull + 0x5EED),
      meta_(world, random_, tuning_.tapDelay) {}

KRVGameController* Autopilot::controller() { return controller_.get(); }

const Autopilot::RingView* Autopilot::FindRing(const Engine::GameObject* ring) const {
  auto it = std::lower_bound(rings_.begin(), rings_.end(), ring, [](const RingView& v, const Engine::GameObject* r) {
    return std::less<const Engine::GameObject*>()(v.object, r);
  });
  return it != rings_.end() && it->object == ring ? &*it : nullptr;
}

Autopilot::Snapshot Autopilot::Look() {
  Snapshot s;
  s.time = world_.time().time;
  float dt = static_cast<float>(s.time - lastTime_);

  if (auto* player = world_.FindWithTag(Tags::Player)) {
    Engine::Vec3 p = player->transform().position();
    s.havePlane = true;
    s.planeAngle = AngleOf(p);
    s.planeZ = p.z;
    if (dt > 0) speed_ += ((p.z - lastPlaneZ_) / dt - speed_) * std::min(1.0f, dt * 10);
    lastPlaneZ_ = p.z;
  }
  s.speed = speed_;
  lastTime_ = s.time;
  flying_ = s.havePlane && speed_ > 0.2f;

  // The rings: every wall still standing, by the ring it belongs to. The lists are the
  // pilot's own and keep their room from frame to frame; the rings come in the order of their
  // objects' addresses and each ring's walls in the order the scene lists them, as a map from
  // ring to walls would give them.
  world_.FindGameObjectsWithTag(Tags::Wall, wallObjects_);
  walls_.clear();
  for (auto* wall : wallObjects_) {
    const Engine::GameObject* ring = wall->parent();
    if (!ring) continue;
    // A ring the plane has passed is never looked at again: the plane only flies forward, so
    // it stays behind for the rest of the scene. Its walls are not worth a look.
    if (s.havePlane && ring->transform().position().z <= s.planeZ - kPassedBehind) continue;
    walls_.push_back({ring, wall});
  }
  std::stable_sort(walls_.begin(), walls_.end(), [](const WallSeen& a, const WallSeen& b) {
    return std::less<const Engine::GameObject*>()(a.ring, b.ring);
  });
  nextRings_.clear();
  for (size_t first = 0; first < walls_.size();) {
    const Engine::GameObject* ring = walls_[first].ring;
    size_t end = first;
    while (end < walls_.size() && walls_[end].ring == ring) ++end;
    RingView view;
    auto old = FindRing(ring);
    float turn = Engine::Math::EulerAngleZ(ring->transform().rotation());
    view.object = ring;
    view.z = ring->transform().position().z;
    // A ring made where a removed one stood is a new ring.
    if (old && std::abs(old->z - view.z) > 1) old = nullptr;
    if (old) {
      view.turn = old->turn + Wrap180(turn - Wrap180(old->turn));
      float measured = dt > 0 ? (view.turn - old->turn) / dt : old->spin;
      view.spin = old->seen ? measured : 0;
      view.seen = true;
    } else {
      view.turn = turn;
    }
    view.walls = end - first;
    view.wallsFrom = first;
    nextRings_.push_back(std::move(view));
    first = end;
  }
  std::swap(rings_, nextRings_);
  for (auto& view : rings_)
    if (!s.havePlane || view.z > s.planeZ - kPassedBehind) s.ringsAhead.push_back(view);
  std::sort(s.ringsAhead.begin(), s.ringsAhead.end(), [](const RingView& a, const RingView& b) { return a.z < b.z; });
  // The walls' angles, of the one ring that flying on this sight aims through: the nearest with
  // an opening (Fly). The others' would never be read.
  for (auto& view : s.ringsAhead) {
    if (view.walls >= 12) continue;
    view.wallAngles.reserve(view.walls);
    for (size_t i = view.wallsFrom; i < view.wallsFrom + view.walls; ++i) {
      Engine::GameObject* wall = walls_[i].wall;
      Engine::Vec3 local(1, 0, 0);
      if (auto* box = wall->GetComponent<Engine::BoxCollider>()) local = box->center;
      view.wallAngles.push_back(AngleOf(wall->transform().TransformPoint(local)));
    }
    std::sort(view.wallAngles.begin(), view.wallAngles.end());
    break;
  }
  return s;
}

void Autopilot::BeforeFrame() {
  meta_.Observe();
  history_.push_back(Look());
  // Act on what was seen a reaction time ago.
  while (history_.size() > 1 && history_[1].time <= history_.back().time - tuning_.reactionDelay) history_.pop_front();
  const Snapshot& seen = history_.front();
  if (flying_) {
    Fly(seen);
  } else {
    if (down_) Lift();
    ringsAimed_ = 0;
    if (!meta_.Act()) Tap();
  }
}

void Autopilot::Fly(const Snapshot& seen) {
  if (!seen.havePlane || seen.ringsAhead.empty()) return;
  const RingView* ring = nullptr;
  for (const auto& r : seen.ringsAhead)
    if (r.walls < 12) {
      ring = &r;
      break;
    }
  if (!ring) return;

  float eta = std::max(0.0f, (ring->z - seen.planeZ) / std::max(seen.speed, 0.5f));
  // A turning ring is followed over the last stretch only: swinging rings turn back.
  float horizon = std::min(eta, 0.2f + 0.5f * tuning_.lead);
  float drift = ring->spin * horizon * tuning_.lead;

  // Openings: gaps between neighbouring walls wider than one wall.
  struct Opening {
    float center, width;
  };
  std::vector<Opening> openings;
  const auto& a = ring->wallAngles;
  if (a.empty()) {
    openings.push_back({seen.planeAngle, 360});
  } else {
    for (size_t i = 0; i < a.size(); ++i) {
      float from = a[i], to = i + 1 < a.size() ? a[i + 1] : a[0] + 360;
      float gap = to - from;
      if (gap > kWallArc * 1.5f) openings.push_back({from + gap / 2, gap - kWallArc});
    }
  }
  if (openings.empty()) return;

  // The finger's travel sets where the plane will settle. A practised player knows how far they
  // have dragged; a novice steers by where they see the plane, a reaction time late, and
  // overshoots.
  float settled = seen.planeAngle;
  auto* controller = controller_.get();
  auto* player = world_.FindWithTag(Tags::Player);
  if (controller && player) {
    float known = AngleOf(player->transform().position()) + controller->rollToGo();
    settled += tuning_.fingerSense * Wrap180(known - seen.planeAngle);
  }

  // The opening nearest to where the plane is headed; once chosen it is kept unless another is
  // clearly nearer. Judged from the delayed sight of the plane instead, two openings half a turn
  // apart each looked nearer in turn while the plane swung between them, and the finger chased
  // both round the tunnel into a wall.
  const bool newRing = ring->object != aimRing_;
  auto cost = [&](const Opening& o) { return std::abs(Wrap180(o.center + drift - settled)) - 0.25f * o.width; };
  // How far an opening is from the one chosen last frame, which turns with its ring.
  auto moved = [&](const Opening& o) { return std::abs(Wrap180(o.center - ring->turn - aimOpening_)); };
  const Opening* best = nullptr;
  const Opening* kept = nullptr;
  for (const auto& o : openings) {
    if (!best || cost(o) < cost(*best)) best = &o;
    if (!newRing && moved(o) < 0.5f * o.width && (!kept || moved(o) < moved(*kept))) kept = &o;
  }
  if (kept && cost(*kept) < cost(*best) + kSwitchMargin) best = kept;
  aimOpening_ = Wrap180(best->center - ring->turn);
  if (newRing) {
    aimRing_ = ring->object;
    // A fresh misjudgement for every ring: mostly small, now and then not.
    float g = std::sqrt(-2 * std::log(std::max(1e-6f, random_.Value()))) * std::cos(2 * kPi * random_.Value());
    // Careful at first, sloppier as the run goes on: runs of a middling player end within a band
    // of scores rather than anywhere from the first ring on.
    float focus = 0.4f + 1.2f * static_cast<float>(ringsAimed_) / tuning_.fatigue;
    aimOffset_ = g * tuning_.aimError * focus;
    ++ringsAimed_;
  }
  float jitter = (random_.Value() * 2 - 1) * tuning_.jitter;
  // Aiming at where the opening will be on arrival is aiming at a still point. Only while the
  // ring is too far to judge that does the aim move with the ring, and then the plane's lag
  // needs a lead of its own.
  float tracking = std::clamp((eta - horizon) / kPlaneLag, 0.0f, 1.0f);
  float lag = ring->spin * kPlaneLag * tuning_.lagAllowance * tracking;
  float desired = best->center + drift + aimOffset_ + jitter + lag;
  float error = Wrap180(desired - settled);
  float roll = std::clamp(error, -KRVGameController::kMaxRollInput, KRVGameController::kMaxRollInput);
  float sensitivity = world_.input().sensitivity();
  if (sensitivity <= 0) return;
  float points = roll / (KRVGameController::kRollPerAxisUnit * sensitivity);
  if (std::abs(points) < 0.02f) return;
  DragBy(points);
}

namespace {
// Pixels per point of the finger's place. The finger keeps the room it was tuned with: the band
// counts once the banner is up, as the screens once moved up only then (they now keep the band
// from the first frame), so a seeded run plays the same whether the band is reserved or not.
float FingerScale(Engine::World& world) {
  auto* local = dynamic_cast<Engine::LocalAdNetwork*>(Engine::Services::AdsPtr(world).get());
  const Engine::Ui::Screen& screen = Engine::Ui::Screen::Of(world);
  return local && local->bannerShown() ? screen.scale() : screen.pointerScale();
}
}  // namespace

void Autopilot::DragBy(float points) {
  float scale = FingerScale(world_);
  // The finger's place is on the canvas, but its movement counts in device-independent points,
  // which a banner does not shrink.
  points *= Engine::Ui::Screen::Of(world_).pointerScale() / scale;
  if (!down_) {
    finger_ = kFingerHome;
    world_.input().PointerDown(finger_.x * scale, finger_.y * scale);
    down_ = true;
  }
  float x = finger_.x + points;
  if (x < kFingerMinX || x > kFingerMaxX) {
    // Out of room: lift the finger and put it down again in the middle.
    Lift();
    finger_ = kFingerHome;
    world_.input().PointerDown(finger_.x * scale, finger_.y * scale);
    down_ = true;
    x = finger_.x + points;
  }
  finger_.x = x;
  world_.input().PointerMove(finger_.x * scale, finger_.y * scale);
}

void Autopilot::Lift() {
  float scale = FingerScale(world_);
  world_.input().PointerUp(finger_.x * scale, finger_.y * scale);
  down_ = false;
}

bool Autopilot::TapFirstShown(const std::vector<std::string>& suffixes) {
  if (world_.sceneLoads() != loadsSeen_) {
    loadsSeen_ = world_.sceneLoads();
    opened_.clear();
  }
  auto shown = Engine::Ui::ShownElements(world_);
  std::string key;
  for (const auto& e : shown)
    if (e.kind == "Button" && e.interactable.value_or(false) && e.alpha > 0.5f) key += e.path + ";";
  double now = world_.time().unscaledTime;
  if (key != screenKey_) {
    screenKey_ = key;
    screenSince_ = now;
    return false;
  }
  if (now - screenSince_ < tuning_.tapDelay) return false;
  for (const auto& suffix : suffixes)
    for (const auto& e : shown) {
      if (e.kind != "Button" || !e.interactable.value_or(false) || e.alpha <= 0.5f) continue;
      bool match =
          suffix.front() == '*' ? e.path.find(suffix.substr(1)) != std::string::npos : EndsWith(e.path, suffix);
      bool chest = e.path.find("/Picks/") != std::string::npos;
      if (!match || (chest && opened_.count(e.path))) continue;
      if (auto* go = Engine::Ui::FindByPath(world_, e.path); go && Engine::Ui::EventSystem::PressCenterOf(go)) {
        ++taps_;
        if (chest) opened_.insert(e.path);
        screenSince_ = now;
        return true;
      }
    }
  return false;
}

void Autopilot::Tap() {
  // What a player presses to get back into the air: start, close an advertisement, decline the
  // offers, open the chests it is given, go on.
  static const std::vector<std::string> order = {
      "/ButtonStart",    "*CloseButton", "*/Close/Button", "NoThanks/Button", "*/Picks/Pick", "Continue/ButtonContinue",
      "Continue/Button",
  };
  TapFirstShown(order);
}

}  // namespace Korvanta::App

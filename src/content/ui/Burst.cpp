#include "content/ui/Burst.h"

#include <algorithm>
#include <cmath>

#include "content/ui/Widgets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Korvanta::Content {

namespace {
// A cheap fixed hash to 0..1: the same burst always spreads the same way.
float Hash(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffu) / 65535.0f;
}
}  // namespace

Burst* Burst::Add(Engine::World& w, Engine::GameObject* element, int count, Engine::Color color,
                  const std::string& sprite, float size, float reachPoints) {
  auto* holder = Layout::Group(w, element, "Burst");
  Layout::Middle(holder, 0, 0, 0);
  auto* burst = holder->AddComponent<Burst>();
  burst->color_ = color;
  burst->reach = reachPoints;
  burst->count_ = count;
  burst->sprite_ = sprite;
  burst->size_ = size;
  return burst;
}

void Burst::MakeSparks() {
  // Made at the first play, not with the screen: a scene holds some two hundred sparks that most
  // loads never show, and every Restart built and freed them all.
  if (made_) return;
  made_ = true;
  Engine::World& w = world();
  for (int i = 0; i < count_; ++i) {
    auto* spark = Layout::Panel(w, gameObject(), "Spark", color_, sprite_);
    float s = size_ * (0.6f + 0.7f * Hash(static_cast<uint32_t>(i) * 7 + 3));
    Layout::Middle(spark, 0, s, s);
    spark->SetActive(false);
    sparks_.push_back(spark);
    // Round the circle by the golden angle, at speeds from a half to the whole reach.
    float a = static_cast<float>(i) * 2.39996323f + 0.6f * Hash(static_cast<uint32_t>(i) + 11);
    float speed = 0.5f + 0.5f * Hash(static_cast<uint32_t>(i) * 13 + 5);
    velocity_.push_back({std::cos(a) * speed, std::sin(a) * speed});
  }
}

void Burst::Play() {
  if (!gameObject()->activeInHierarchy()) return;
  MakeSparks();
  playing_ = true;
  ++plays_;
  t_ = 0;
  for (auto* s : sparks_) s->SetActive(true);
  Pose(0);
}

void Burst::Update() {
  if (!playing_) return;
  t_ += world().time().unscaledDeltaTime;
  if (t_ >= duration) {
    playing_ = false;
    for (auto* s : sparks_) s->SetActive(false);
    return;
  }
  Pose(t_);
}

void Burst::Pose(float t) {
  const float k = t / duration;
  // Fast out, slowing: most of the way in the first third.
  const float travel = reach * (1 - (1 - k) * (1 - k));
  for (size_t i = 0; i < sparks_.size(); ++i) {
    auto* rt = Engine::Ui::Rt(sparks_[i]);
    if (!rt) continue;
    Engine::Vec2 v = velocity_[i];
    // Positions are from the centre, y down: gravity pulls the sparks down the screen.
    rt->anchoredPosition = {v.x * travel, -v.y * travel + 0.5f * gravity * t * t};
    float scale = 1.0f - 0.5f * k;
    sparks_[i]->transform().SetLocalScale({scale, scale, 1});
    if (auto* img = sparks_[i]->GetComponent<Engine::Ui::Image>()) {
      img->color = color_;
      img->color.a = color_.a * std::clamp(1.5f * (1 - k), 0.0f, 1.0f);
    }
  }
}

}  // namespace Korvanta::Content

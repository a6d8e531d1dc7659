#include "SampleScene.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/Text.h"

namespace Engine::Sample {

std::shared_ptr<Mesh> BoxMesh(const Vec3& s) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  Vec3 h = s * 0.5f;
  for (int i = 0; i < 8; ++i) m->vertices.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  const uint32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (auto& f : faces) m->triangles.insert(m->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  return m;
}

namespace {

std::shared_ptr<Mesh> TerrainMesh(int cells, float size, float phase) {
  auto m = std::make_shared<Mesh>();
  m->name = "Terrain";
  const float step = size / cells;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float px = -size / 2 + x * step, pz = z * step;
      float y = 1.5f * std::sin(px * 0.3f + phase) * std::cos(pz * 0.25f) + 0.8f * std::sin(pz * 0.7f + px * 0.1f);
      m->vertices.emplace_back(px, y, pz);
      float t = std::clamp((y + 2.3f) / 4.6f, 0.0f, 1.0f);
      m->colors.push_back(Color::Lerp({0.25f, 0.55f, 0.3f, 1}, {0.75f, 0.7f, 0.5f, 1}, t));
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      uint32_t a = static_cast<uint32_t>(z * (cells + 1) + x), b = a + 1, c = a + static_cast<uint32_t>(cells + 1),
               d = c + 1;
      m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
    }
  return m;
}

}  // namespace

Scene Build(World& world, Parts parts) {
  World::BuildScope scope(world);
  Scene s;
  auto& rs = world.renderSettings();
  rs.fog = true;
  rs.fogColor = kSky;
  rs.fogStart = 20;
  rs.fogEnd = 90;

  auto* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  s.camera = cam->AddComponent<Camera>();
  s.camera->backgroundColor = kSky;
  s.camera->fieldOfView = 60;

  s.obstacle = std::make_shared<Material>();
  s.obstacle->name = "Obstacle";
  s.obstacle->color = kWall;
  auto wall = BoxMesh({2.5f, 0.7f, 1.0f});
  for (int r = 0; r < 8; ++r) {
    auto* ring = world.CreateObject("Ring" + std::to_string(r));
    ring->transform().SetLocalPosition({0, 0, 10.0f * (r + 1)});
    ring->transform().SetLocalEulerAngles({0, 0, 17.0f * r});
    s.rings.push_back(ring);
    for (int k = 0; k < 12; ++k) {
      if (k == r % 12 || k == (r + 6) % 12) continue;  // the openings
      auto* w = world.CreateObject("Wall" + std::to_string(k), ring);
      float a = k * 30.0f;
      w->transform().SetLocalEulerAngles({0, 0, a});
      w->transform().SetLocalPosition(w->transform().localRotation() * Vec3(0, 5, 0));
      w->AddComponent<MeshFilter>()->mesh = wall;
      auto* mr = w->AddComponent<MeshRenderer>();
      mr->sharedMaterial = s.obstacle;
      s.walls.push_back(mr);
    }
  }

  s.terrain = std::make_shared<Material>();
  s.terrain->name = "Terrain";
  for (int t = 0; t < 4; ++t) {
    auto* tile = world.CreateObject("Tile" + std::to_string(t));
    tile->transform().SetLocalPosition({0, -12, t * 40.0f});
    tile->AddComponent<MeshFilter>()->mesh = TerrainMesh(40, 80, t * 1.3f);
    tile->AddComponent<MeshRenderer>()->sharedMaterial = s.terrain;
  }

  if (parts.backdrop) {
    auto* backdrop = world.CreateObject("Backdrop");
    backdrop->transform().SetLocalPosition({0, 0, 400});
    auto* sprite = backdrop->AddComponent<SpriteRenderer>();
    sprite->sprite = "gradient";
    sprite->size = {900, 900};
    sprite->color = {1, 0.85f, 0.6f, 0.5f};
    sprite->castsFog = false;
  }

  if (parts.stars) {
    auto* field = world.CreateObject("Stars");
    s.stars = field->AddComponent<ParticleSystem>();
    for (int i = 0; i < 100; ++i) {
      Particle p;
      float a = i * 2.39996f, r = 3.2f + (i % 7) * 0.9f;
      p.position = {r * std::cos(a), r * std::sin(a), 4.0f + (i % 13) * 3.0f};
      p.size = 0.15f;
      s.stars->particles.push_back(p);
    }
  }

  if (parts.hud) {
    auto* canvas = Ui::CreateCanvas(world, "Canvas");
    s.score = Ui::CreateElement(world, "Score", canvas);
    Ui::Rt(s.score)->Anchor({0.5f, 0}).Pivot({0.5f, 0}).Position({0, 30}).Size({200, 80});
    auto* text = s.score->AddComponent<Ui::Text>();
    text->text = "128";
    text->fontSize = 56;
    text->bold = true;
  }
  return s;
}

}  // namespace Engine::Sample

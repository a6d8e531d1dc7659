#pragma once
// Builds the 3D part of a frame's draw list from the world: the main camera's view, fog and
// background; meshes (small ones merged by state, large ones from their own buffers), sprites,
// 3D text and particles. What lies behind the camera, outside the view or wholly beyond the fog
// is left out.

#include <vector>

#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/MeshCache.h"
#include "engine/render/Textures.h"

namespace Engine::Gfx {

class SceneCollector {
 public:
  SceneCollector(MeshCache& meshes, TextureLibrary& textures, Font& font)
      : meshes_(meshes), textures_(textures), font_(font) {}
  void Collect(World& world, int width, int height, DrawList& out);

  // The light: a sun from above, behind the left shoulder, as scenes are usually lit.
  static Vec3 LightDirection();

 private:
  struct Item;
  void Visit(GameObject* go, const glm::mat4& parent, DrawList& out);
  void AddMesh(GameObject* go, const glm::mat4& m, MeshRenderer* r, MeshFilter* f, DrawList& out);
  void AddSprite(const glm::mat4& m, SpriteRenderer* s, bool backdrop, DrawList& out);
  [[nodiscard]] bool IsBackdrop(const glm::mat4& m, const SpriteRenderer* s) const;
  void AddText(const glm::mat4& m, TextMesh* t, DrawList& out);
  void AddParticles(const glm::mat4& m, ParticleSystem* p, Renderer* r, DrawList& out);
  [[nodiscard]] bool Visible(const Vec3& center, float radius, bool fogCulls) const;
  void EmitMerged(const Item& item, DrawList& out) const;

  MeshCache& meshes_;
  TextureLibrary& textures_;
  Font& font_;
  int64_t frame_ = 0;
  Vec4 planes_[6];
  FrameView view_;
  float fogCullDepth_ = 0;
  Vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};

  struct Item {
    enum Kind { MeshItem, SpriteItem, TextItem, ParticleItem } kind = MeshItem;
    float depth = 0;
    DrawCall state;
    const CachedMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Color color = Color::White();
    Vec2 uvOffset{0, 0};
    Component* source = nullptr;
    Renderer* renderer = nullptr;
    bool backdrop = false;  // a sprite beyond the fog, drawn opaque and last
  };
  std::vector<Item> opaque_, transparent_;
};

}  // namespace Engine::Gfx

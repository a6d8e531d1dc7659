#pragma once
// The rendering model that components write and backends draw: meshes, shared materials with
// per-renderer copies and property overrides, cameras, sprites, 3D text, particles, fog.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uv;  // texture coordinates; without them a texture is laid over local X and Y
  std::vector<uint32_t> triangles;
  uint64_t version = 0;  // bumped on change so that backends re-upload
};

struct Material {
  std::string name;
  Color color = Color::White();
  Vec2 mainTextureOffset{0, 0};
  std::string texture;  // name of a texture the backend knows, empty for none
  bool unlit = false;
  bool transparent = false;
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

// Per-renderer overrides of material properties, leaving the shared material untouched.
struct MaterialPropertyBlock {
  std::map<std::string, Color, std::less<>> colors;
  void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
  [[nodiscard]] const Color* GetColor(std::string_view name) const {
    auto it = colors.find(name);
    return it == colors.end() ? nullptr : &it->second;
  }
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class Renderer : public Component {
 public:
  std::shared_ptr<Material> sharedMaterial;
  // The renderer's own copy, made on first use; other users of the shared material keep it.
  Material& material();
  [[nodiscard]] const Material* drawnMaterial() const { return sharedMaterial.get(); }
  void SetPropertyBlock(const MaterialPropertyBlock& b) {
    propertyBlock = b;
    hasPropertyBlock = true;
  }
  MaterialPropertyBlock propertyBlock;
  bool hasPropertyBlock = false;
  bool castsFog = true;

 private:
  std::weak_ptr<Material> ownCopy_;  // a new sharedMaterial set since is copied again
};

class MeshRenderer : public Renderer {};

class SpriteRenderer : public Renderer {
 public:
  Color color = Color::White();
  std::string sprite;  // name of a sprite the backend knows
  Vec2 size{1, 1};
};

class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float characterSize = 1;
};

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  uint8_t color[4] = {255, 255, 255, 255};
  float size = 0;
  float remainingLifetime = 0;
};

// A particle display: the particle list it draws, and a simple emitter for bursts.
class ParticleSystem : public Component {
 public:
  ParticleSystem() : Component(kUpdate) {}
  void SetParticles(const std::vector<Particle>& p) { particles = p; }
  void SetParticles(const Particle* p, size_t n) { particles.assign(p, p + n); }
  // Emits `count` particles at the object's position with random directions.
  void Emit(int count);
  void Update() override;
  // Shown again (for instance hidden and shown at once to restart it): emits a burst of this size.
  void OnEnable() override;
  int burstOnEnable = 0;
  std::vector<Particle> particles;
  bool simulate = false;  // emitted particles move and age
  bool worldSpace = true;
  float startSpeed = 5;
  float startLifetime = 1;
  float startSize = 0.2f;
  Color startColor = Color::White();
  int emitted = 0;
};

class Camera : public Component {
 public:
  Color backgroundColor = Color::Black();
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  // The world's main camera: the first enabled camera whose object is tagged "MainCamera".
  static Camera* Main(const World& world);
};

class RenderSettings {
 public:
  bool fog = true;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 20;
  float fogEnd = 90;
  Color ambientLight{0.4f, 0.4f, 0.4f, 1};
};

}  // namespace Engine

#pragma once
// What one frame draws, built on the CPU with no GL call so that it can be tested and timed on
// its own: one vertex and index stream that small objects are merged into (already in world
// space, material colour baked in), draws of cached large meshes, and the UI overlay.

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Textures.h"

namespace Engine::Gfx {

struct CachedMesh;

struct Vertex {
  float x, y, z;
  // A mesh's normal; for distance-field quads x holds the edge threshold.
  float nx, ny, nz;
  float u, v;
  uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 36);

enum class Blend : uint8_t { Opaque, Alpha, Additive };

struct DrawCall {
  TextureId texture = kWhiteTexture;
  Blend blend = Blend::Opaque;
  bool lit = true;
  bool fog = true;
  bool depthTest = true;
  bool distanceField = false;  // sample the atlas as a distance field (text, UI shapes)
  bool overlay = false;        // drawn with the UI's pixel projection
  bool clearDepth = false;     // clear the depth buffer first (3D models inside the UI)
  // From the merged stream...
  uint32_t firstIndex = 0, indexCount = 0;
  // ...or a cached mesh with its own transform and colour.
  const CachedMesh* mesh = nullptr;
  glm::mat4 model{1.0f};
  Color tint = Color::White();
  Vec2 uvOffset{0, 0};
};

struct FrameView {
  int width = 0, height = 0;  // pixels
  bool hasCamera = false;
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::mat4 overlayProjection{1.0f};  // UI: pixels, y down
  Vec3 cameraPosition{0, 0, 0};
  Vec3 cameraForward{0, 0, 1};
  Color clearColor = Color::Black();
  bool fog = false;
  Color fogColor = Color::Black();
  float fogStart = 0, fogEnd = 1;
  Color ambient{0.4f, 0.4f, 0.4f, 1};
  Vec3 lightDirection{0, 0, 1};  // the direction light travels
};

struct DrawStats {
  int objects = 0;    // renderers looked at
  int culled = 0;     // of those, left out (behind, outside the view or beyond the fog)
  int merged = 0;     // drawn through the merged stream
  int meshDraws = 0;  // drawn from their own cached buffers
  int particles = 0;
  int uiElements = 0;
  size_t vertices = 0;  // merged vertices this frame
};

class DrawList {
 public:
  void Clear();
  FrameView view;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCall> calls;
  // The calls before this one draw the 3D scene, the rest the UI over it (the scene may be
  // drawn at a lower resolution than the UI).
  size_t sceneCalls = 0;
  DrawStats stats;

  // Adds indices to the open batch, starting a new draw call when the state differs from the
  // last call's, so consecutive items with the same state share one call.
  DrawCall& Batch(const DrawCall& state);
  // A quad from four corners (counter-clockwise seen from the front) with the given UVs.
  void Quad(const DrawCall& state, const Vec3 (&p)[4], const Vec2 (&uv)[4], const uint8_t (&rgba)[4],
            const Vec3& normal = {0, 0, -1});
};

uint8_t ToByte(float v);
void ToBytes(const Color& c, uint8_t (&out)[4]);

}  // namespace Engine::Gfx

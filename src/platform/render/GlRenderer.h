#pragma once
// Submits a draw list with OpenGL ES 3.0 (WebGL 2 on the web): one shader program for
// everything (lit or unlit, fogged or not, textured, distance-field text and UI shapes), one
// streamed buffer for the merged geometry, buffers of their own for large meshes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Atlas.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshCache.h"
#include "platform/render/Textures.h"

namespace Engine::Gfx {

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current context; false with the reason in error() when the shaders do not build.
  bool Init();
  [[nodiscard]] const std::string& error() const { return error_; }
  // Draws into the bound framebuffer, clearing it to the view's background first.
  void Draw(const DrawList& list, TextureLibrary& textures, Atlas& atlas);
  void Release(CachedMesh& mesh);
  [[nodiscard]] int drawCalls() const { return drawCalls_; }
  // Version and renderer strings of the context, for logs.
  static std::string Describe();

 private:
  void BindTexture(TextureId id, TextureLibrary& textures, Atlas& atlas);
  void Upload(const CachedMesh& mesh);
  static void SetupAttributes();

  uint32_t program_ = 0;
  uint32_t streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
  size_t streamVboBytes_ = 0, streamIboBytes_ = 0;
  std::vector<uint32_t> textures_;  // by TextureId; 0 = not made yet
  bool atlasMade_ = false;
  int drawCalls_ = 0;
  std::string error_;
  struct Uniforms {
    int viewProj, model, tint, uvOffset, cameraPos, cameraFwd, lightDir, ambient, lit, fog, fogRange, fogColor,
        tex, mode;
  } u_{};
};

}  // namespace Engine::Gfx

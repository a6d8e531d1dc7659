#pragma once
// Submits a draw list with OpenGL ES 3.0 (WebGL 2 on the web). One shader source, compiled into
// the few variants a frame needs (lit, fogged, textured, distance-field
// text and UI shapes): a software renderer runs every branch of a shader for every pixel, so
// each draw gets a program with only its own work in it. Merged geometry streams through one
// buffer; large meshes keep buffers of their own.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshCache.h"
#include "engine/render/Textures.h"

namespace Engine::Gfx {

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current context. Sends the shaders every frame uses to the driver and returns at
  // once: where the driver compiles on its own thread (a browser's GPU process), they build while
  // the caller does other work before Init.
  void StartPrograms();
  // Needs a current context; false with the reason in error() when the shaders do not build.
  // Starts the programs first if StartPrograms was not called.
  bool Init();
  [[nodiscard]] const std::string& error() const { return error_; }
  // Draws into the bound framebuffer, clearing it to the view's background first. Below a
  // `sceneScale` of 1 the 3D scene is drawn into a target of its own, that share of the view's
  // width and height (multisampled as the bound framebuffer is), stretched over the framebuffer
  // with a linear filter, and the UI over it at full size. `alwaysOffscreen` takes that path at
  // a scale of 1 too.
  void Draw(const DrawList& list, TextureLibrary& textures, Atlas& atlas, float sceneScale = 1,
            bool alwaysOffscreen = false);
  void Release(CachedMesh& mesh);
  [[nodiscard]] int drawCalls() const { return drawCalls_; }
  [[nodiscard]] int programsBuilt() const;
  // Of those, the programs taken over from the page (SetPreparedPrograms).
  [[nodiscard]] int programsTaken() const;
  // Version and renderer strings of the context, for logs.
  static std::string Describe();

  enum Feature : unsigned { kLit = 1, kFog = 2, kTextured = 4, kDistanceField = 8 };

  // A program the platform has already compiled and linked in the current context from exactly
  // these two texts, or 0. The web page's loader builds the first frame's programs and draws with
  // them while the module downloads: a software renderer compiles its draw routines per program
  // on first use, so the first frame then reaches the screen without that wait.
  using PreparedProgramSource = uint32_t (*)(const std::string& vertex, const std::string& fragment);
  static void SetPreparedPrograms(PreparedProgramSource source);

 private:
  struct Program {
    uint32_t id = 0;
    bool prepared = false;  // taken over from the platform
    int viewProj = -1, model = -1, tint = -1, uvOffset = -1, cameraPos = -1, cameraFwd = -1, lightDir = -1,
        ambient = -1, fogRange = -1, fogColor = -1, tex = -1;
  };
  Program* Use(unsigned features);
  // A program is built in two halves so that several compile at once: Start sends the sources
  // and asks for the link, Finish waits for it and reads the result.
  struct Pending {
    uint32_t program = 0, vertex = 0, fragment = 0;
    unsigned features = 0;
    bool prepared = false;  // taken over: no shaders of its own
  };
  static Pending Start(unsigned features, bool mayTakePrepared = true);
  bool Finish(const Pending& pending, Program& out);
  bool Build(unsigned features, Program& out) { return Finish(Start(features), out); }
  void BindTexture(TextureId id, TextureLibrary& textures, Atlas& atlas);
  // Fills the next of the streamed buffers with the list's merged geometry; its vertex array.
  uint32_t FillStream(const DrawList& list);
  // Draws calls [first, last) of the list, from a known state, the merged ones from `stream`.
  void Submit(const DrawList& list, size_t first, size_t last, uint32_t stream, TextureLibrary& textures, Atlas& atlas);
  // The scene's own target at this size; false (and nothing kept) when the driver refuses it.
  bool PrepareSceneTarget(int width, int height, int samples);
  void ReleaseSceneTarget();
  // Draws the scene's target over the whole bound framebuffer of `width` x `height`.
  bool Stretch(int width, int height);
  void Upload(const CachedMesh& mesh);
  static void SetupAttributes();

  std::array<Program, 16> programs_{};
  std::vector<std::pair<unsigned, Pending>> starting_;  // sent by StartPrograms, not yet read
  bool started_ = false;
  // The merged geometry streams through a few buffers in turn, each rewritten in place and only
  // made anew when a frame outgrows it. A buffer orphaned every frame is a fresh block of the
  // driver's each time (600 KB on llvmpipe), and those, freed a frame later among the frame's
  // small allocations, kept the process heap growing for as long as the game ran. By the time a
  // buffer comes round again, the frames that read it are long drawn.
  struct Stream {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboBytes = 0;
  };
  static constexpr int kStreams = 3;
  std::array<Stream, kStreams> streams_{};
  int nextStream_ = 0;
  std::vector<uint32_t> textures_;  // by TextureId; 0 = not made yet
  // The scene's target: `fbo` ends with the picture in the texture `color`; when multisampled
  // the scene is drawn into `msFbo` and resolved into `fbo`.
  struct SceneTarget {
    uint32_t fbo = 0, color = 0, depth = 0;
    uint32_t msFbo = 0, msColor = 0, msDepth = 0;
    int width = 0, height = 0, samples = 0;
  };
  SceneTarget scene_;
  uint32_t stretchProgram_ = 0, stretchVao_ = 0;
  int stretchInvSize_ = -1, stretchTex_ = -1;
  bool stretchFailed_ = false, targetFailed_ = false;
  int maxSamples_ = -1;
  int drawCalls_ = 0;
  std::string error_;
};

}  // namespace Engine::Gfx

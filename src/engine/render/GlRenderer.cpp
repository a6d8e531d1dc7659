#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "engine/render/Gl.h"
#include "engine/render/SceneShaders.h"

namespace Engine::Gfx {

namespace {

GlRenderer::PreparedProgramSource preparedPrograms = nullptr;

// Depth with the stencil beside it, though nothing draws with the stencil: depth alone is a
// masked write that keeps the stencil bits of every pixel (read, mask, write; on llvmpipe an
// eighth of a frame at 1080 x 1920), both together a plain fill. Where there is no stencil the
// bit does nothing.
constexpr GLbitfield kClearDepth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// Compile status is read only when the link fails: every query waits for the driver.
uint32_t Compile(GLenum kind, const std::string& src) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

std::string CompileError(GLuint shader, const char* kind) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  return std::string(kind) + " shader: " + log;
}

}  // namespace

GlRenderer::~GlRenderer() {
  if (!streams_[0].vao) return;
  ReleaseSceneTarget();
  if (stretchProgram_) glDeleteProgram(stretchProgram_);
  if (stretchVao_) glDeleteVertexArrays(1, &stretchVao_);
  for (auto& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  for (Stream& s : streams_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
  }
  for (uint32_t t : textures_)
    if (t) glDeleteTextures(1, &t);
}

std::string GlRenderer::Describe() {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

int GlRenderer::programsBuilt() const {
  int n = 0;
  for (auto& p : programs_) n += p.id ? 1 : 0;
  return n;
}

int GlRenderer::programsTaken() const {
  int n = 0;
  for (auto& p : programs_) n += p.id && p.prepared ? 1 : 0;
  return n;
}

void GlRenderer::SetPreparedPrograms(PreparedProgramSource source) { preparedPrograms = source; }

GlRenderer::Pending GlRenderer::Start(unsigned f, bool mayTakePrepared) {
  std::string defines = "#version 300 es\n";
  defines += std::string("#define LIT ") + (f & kLit ? "1" : "0") + "\n";
  defines += std::string("#define FOG ") + (f & kFog ? "1" : "0") + "\n";
  defines += std::string("#define TEXTURED ") + (f & kTextured ? "1" : "0") + "\n";
  defines += std::string("#define DISTANCE_FIELD ") + (f & kDistanceField ? "1" : "0") + "\n";
  std::string vertex = defines + kSceneVertexShader, fragment = defines + kSceneFragmentShader;
  Pending pending;
  pending.features = f;
  if (mayTakePrepared && preparedPrograms) {
    pending.program = preparedPrograms(vertex, fragment);
    if (pending.program) {
      pending.prepared = true;
      return pending;
    }
  }
  pending.vertex = Compile(GL_VERTEX_SHADER, vertex);
  pending.fragment = Compile(GL_FRAGMENT_SHADER, fragment);
  pending.program = glCreateProgram();
  glAttachShader(pending.program, pending.vertex);
  glAttachShader(pending.program, pending.fragment);
  glLinkProgram(pending.program);
  return pending;
}

bool GlRenderer::Finish(const Pending& pending, Program& out) {
  GLuint p = pending.program;
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok && pending.prepared) {
    // Built from the same text it cannot link either; built here again, the shaders' own logs
    // say why.
    glDeleteProgram(p);
    return Finish(Start(pending.features, false), out);
  }
  if (!ok) {
    error_ = CompileError(pending.vertex, "vertex");
    if (error_.empty()) error_ = CompileError(pending.fragment, "fragment");
    if (error_.empty()) {
      char log[1024] = {};
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      error_ = std::string("shader program: ") + log;
    }
  }
  glDeleteShader(pending.vertex);
  glDeleteShader(pending.fragment);
  if (!ok) {
    glDeleteProgram(p);
    return false;
  }
  auto loc = [&](const char* n) { return glGetUniformLocation(p, n); };
  out.id = p;
  out.prepared = pending.prepared;
  out.viewProj = loc("uViewProj");
  out.model = loc("uModel");
  out.tint = loc("uTint");
  out.uvOffset = loc("uUvOffset");
  out.cameraPos = loc("uCameraPos");
  out.cameraFwd = loc("uCameraFwd");
  out.lightDir = loc("uLightDir");
  out.ambient = loc("uAmbient");
  out.fogRange = loc("uFogRange");
  out.fogColor = loc("uFogColor");
  out.tex = loc("uTex");
  return true;
}

GlRenderer::Program* GlRenderer::Use(unsigned features) {
  Program& p = programs_[features & 15u];
  if (!p.id && !Build(features, p)) return nullptr;
  glUseProgram(p.id);
  return &p;
}

void GlRenderer::StartPrograms() {
  if (started_) return;
  started_ = true;
  // The variants every frame uses, built at start so that a broken driver shows at once; all sent
  // before any is waited for, so that the driver can compile them side by side.
  for (unsigned features : {kLit | kFog, static_cast<unsigned>(kDistanceField), 0u})
    starting_.emplace_back(features, Start(features));
}

bool GlRenderer::Init() {
  StartPrograms();
  bool ok = true;
  for (auto& [features, pending] : starting_) {
    if (ok) {
      ok = Finish(pending, programs_[features]);
    } else {
      glDeleteShader(pending.vertex);
      glDeleteShader(pending.fragment);
      glDeleteProgram(pending.program);
    }
  }
  starting_.clear();
  if (!ok) return false;
  for (Stream& s : streams_) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    SetupAttributes();
  }
  glBindVertexArray(0);
  return true;
}

void GlRenderer::SetupAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

void GlRenderer::Upload(const CachedMesh& mesh) {
  if (!mesh.vao) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
  }
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  SetupAttributes();
  mesh.uploaded = true;
}

void GlRenderer::Release(CachedMesh& mesh) {
  if (!mesh.vao) return;
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
  mesh.vao = mesh.vbo = mesh.ibo = 0;
  mesh.uploaded = false;
}

void GlRenderer::BindTexture(TextureId id, TextureLibrary& library, Atlas& atlas) {
  if (static_cast<size_t>(id) >= textures_.size()) textures_.resize(static_cast<size_t>(id) + 1, 0);
  uint32_t& tex = textures_[static_cast<size_t>(id)];
  if (!tex) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (id == kFontAtlas) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      int y0, y1;
      atlas.TakeDirty(y0, y1);
    } else {
      const TextureImage& img = library.Image(id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
      GLint wrap = img.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      if (img.repeat) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, tex);
  int y0, y1;
  if (id == kFontAtlas && atlas.TakeDirty(y0, y1)) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, atlas.size(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<size_t>(y0) * static_cast<size_t>(atlas.size()));
  }
}

void GlRenderer::Draw(const DrawList& list, TextureLibrary& library, Atlas& atlas, float sceneScale,
                      bool alwaysOffscreen) {
  drawCalls_ = 0;
  const FrameView& v = list.view;
  const Color& bg = v.clearColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  if (streams_[0].vao && !targetFailed_ && !stretchFailed_ && v.width > 0 && v.height > 0 &&
      (sceneScale < 1 || alwaysOffscreen)) {
    GLint window = 0, samples = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
    glGetIntegerv(GL_SAMPLES, &samples);
    const float s = std::clamp(sceneScale, 0.05f, 1.0f);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.width) * s)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.height) * s)));
    if (PrepareSceneTarget(w, h, samples)) {
      glBindFramebuffer(GL_FRAMEBUFFER, scene_.msFbo ? scene_.msFbo : scene_.fbo);
      glViewport(0, 0, w, h);
      glClear(GL_COLOR_BUFFER_BIT | kClearDepth);
      const uint32_t stream = FillStream(list);
      Submit(list, 0, list.sceneCalls, stream, library, atlas);
      if (scene_.msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
      glViewport(0, 0, v.width, v.height);
      // The stretch covers every pixel and a model under the UI clears the depth it needs, so
      // the window's last contents are not needed: said rather than cleared, which a tiling GPU
      // takes as leave to skip loading them and a software renderer as nothing to do.
      const GLenum attachments[] = {static_cast<GLenum>(window ? GL_COLOR_ATTACHMENT0 : GL_COLOR),
                                    static_cast<GLenum>(window ? GL_DEPTH_ATTACHMENT : GL_DEPTH)};
      glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
      if (Stretch(v.width, v.height)) {
        Submit(list, list.sceneCalls, list.calls.size(), stream, library, atlas);
        return;
      }
      // No way to show the target: this frame and the next ones draw at full size.
      ReleaseSceneTarget();
    }
  } else if (scene_.fbo) {
    ReleaseSceneTarget();  // back at full size: the memory is given back
  }
  glViewport(0, 0, v.width, v.height);
  glClear(GL_COLOR_BUFFER_BIT | kClearDepth);
  if (list.calls.empty() || !streams_[0].vao) return;
  const uint32_t stream = FillStream(list);
  Submit(list, 0, list.calls.size(), stream, library, atlas);
}

uint32_t GlRenderer::FillStream(const DrawList& list) {
  Stream& stream = streams_[static_cast<size_t>(nextStream_)];
  nextStream_ = (nextStream_ + 1) % kStreams;
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
  size_t vb = list.vertices.size() * sizeof(Vertex), ib = list.indices.size() * sizeof(uint32_t);
  if (vb > stream.vboBytes) {
    stream.vboBytes = vb * 3 / 2 + 4096;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.vboBytes), nullptr, GL_STREAM_DRAW);
  }
  if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), list.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);
  if (ib > stream.iboBytes) {
    stream.iboBytes = ib * 3 / 2 + 4096;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.iboBytes), nullptr, GL_STREAM_DRAW);
  }
  if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), list.indices.data());
  glBindVertexArray(0);
  return stream.vao;
}

void GlRenderer::Submit(const DrawList& list, size_t first, size_t last, uint32_t stream, TextureLibrary& library,
                        Atlas& atlas) {
  last = std::min(last, list.calls.size());
  if (first >= last) return;
  const FrameView& v = list.view;
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(stream);
  glDepthMask(GL_TRUE);

  const glm::mat4 identity(1.0f);
  Program* program = nullptr;
  unsigned programFeatures = ~0u;
  int boundTexture = -1;
  bool overlayMatrix = false, identityModel = false;
  Blend blend = Blend::Opaque;
  bool depthTest = true, depthWrite = true, streamBound = true;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  for (size_t i = first; i < last; ++i) {
    const DrawCall& c = list.calls[i];
    if (!c.mesh && c.indexCount == 0) continue;
    unsigned f = 0;
    if (c.distanceField)
      f |= kDistanceField;
    else if (c.texture != kWhiteTexture)
      f |= kTextured;
    if (!c.overlay) {
      if (c.lit) f |= kLit;
      if (c.fog && v.fog) f |= kFog;
    }
    if (f != programFeatures) {
      program = Use(f);
      if (!program) continue;  // error() says why; the rest of the frame still draws
      programFeatures = f;
      glUniform1i(program->tex, 0);
      glUniform3f(program->cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
      glUniform3f(program->cameraFwd, v.cameraForward.x, v.cameraForward.y, v.cameraForward.z);
      glUniform3f(program->lightDir, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
      glUniform3f(program->ambient, v.ambient.r, v.ambient.g, v.ambient.b);
      glUniform2f(program->fogRange, v.fogStart, v.fogEnd);
      glUniform3f(program->fogColor, v.fogColor.r, v.fogColor.g, v.fogColor.b);
      glUniformMatrix4fv(program->viewProj, 1, GL_FALSE,
                         glm::value_ptr(c.overlay ? v.overlayProjection : v.viewProjection));
      overlayMatrix = c.overlay;
      identityModel = false;
    } else if (c.overlay != overlayMatrix) {
      glUniformMatrix4fv(program->viewProj, 1, GL_FALSE,
                         glm::value_ptr(c.overlay ? v.overlayProjection : v.viewProjection));
      overlayMatrix = c.overlay;
    }
    if (c.texture != boundTexture && (f & (kTextured | kDistanceField))) {
      BindTexture(c.texture, library, atlas);
      boundTexture = c.texture;
    }
    if (c.depthTest != depthTest) {
      (c.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
      depthTest = c.depthTest;
    }
    bool wantDepthWrite = c.blend == Blend::Opaque && c.depthTest;
    if (wantDepthWrite != depthWrite) glDepthMask((depthWrite = wantDepthWrite) ? GL_TRUE : GL_FALSE);
    if (c.clearDepth) {
      glDepthMask(GL_TRUE);
      glClear(kClearDepth);
      depthWrite = true;
      if (!wantDepthWrite) glDepthMask((depthWrite = false) ? GL_TRUE : GL_FALSE);
    }
    if (c.blend != blend) {
      if (c.blend == Blend::Opaque) {
        glDisable(GL_BLEND);
      } else {
        glEnable(GL_BLEND);
        if (c.blend == Blend::Alpha)
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
          glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      }
      blend = c.blend;
    }
    if (c.mesh) {
      if (!c.mesh->uploaded)
        Upload(*c.mesh);
      else
        glBindVertexArray(c.mesh->vao);
      streamBound = false;
      glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(c.model));
      glUniform4f(program->tint, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      glUniform2f(program->uvOffset, c.uvOffset.x, c.uvOffset.y);
      identityModel = false;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
    } else {
      if (!streamBound) {
        glBindVertexArray(stream);
        streamBound = true;
      }
      if (!identityModel) {
        glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(program->tint, 1, 1, 1, 1);
        glUniform2f(program->uvOffset, 0, 0);
        identityModel = true;
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    }
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

bool GlRenderer::PrepareSceneTarget(int width, int height, int samples) {
  if (maxSamples_ < 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  samples = std::clamp(samples, 0, std::max(0, maxSamples_));
  if (scene_.fbo && scene_.width == width && scene_.height == height && scene_.samples == samples) return true;
  ReleaseSceneTarget();
  glGenTextures(1, &scene_.color);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  auto renderbuffer = [&](uint32_t& id, GLenum format, int n) {
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
  };
  GLint window = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
  glGenFramebuffers(1, &scene_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.color, 0);
  bool ok = true;
  if (samples > 0) {
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    renderbuffer(scene_.msColor, GL_RGBA8, samples);
    renderbuffer(scene_.msDepth, GL_DEPTH24_STENCIL8, samples);
    glGenFramebuffers(1, &scene_.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene_.msDepth);
  } else {
    // With a stencil that nothing uses: a depth of 24 bits is kept in 32, and only with the
    // stencil beside it is its clear a plain fill (kClearDepth).
    renderbuffer(scene_.depth, GL_DEPTH24_STENCIL8, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
  }
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
  if (!ok) {
    ReleaseSceneTarget();
    // Said once and not asked again: every frame is then drawn at full size.
    std::fprintf(stderr, "renderer: no target for the scene at %dx%d, so it is drawn at full size\n", width, height);
    targetFailed_ = true;
    return false;
  }
  scene_.width = width;
  scene_.height = height;
  scene_.samples = samples;
  return true;
}

void GlRenderer::ReleaseSceneTarget() {
  const GLuint fbos[] = {scene_.fbo, scene_.msFbo};
  const GLuint renderbuffers[] = {scene_.depth, scene_.msColor, scene_.msDepth};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, renderbuffers);
  if (scene_.color) glDeleteTextures(1, &scene_.color);
  scene_ = {};
}

bool GlRenderer::Stretch(int width, int height) {
  if (stretchFailed_) return false;
  if (!stretchProgram_) {
    // One triangle over the whole framebuffer, its corners from the vertex number: no buffer.
    const std::string vertex =
        "#version 300 es\n"
        "out highp vec2 vUv;\n"
        "void main() {\n"
        "  vec2 p = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float((gl_VertexID >> 1) & 1) * 2.0 - 1.0);\n"
        "  vUv = p * 0.5 + 0.5;\n"
        "  gl_Position = vec4(p, 0.0, 1.0);\n"
        "}\n";
    // Read where the pixel's centre falls: at a scale of 1 that is a texel's centre, so the
    // picture is the scene's, unchanged. High precision: a phone's medium floats cannot tell
    // the texels of a large screen apart.
    const std::string fragment =
        "#version 300 es\n"
        "precision highp float;\n"
        "uniform sampler2D uScene;\n"
        "uniform vec2 uInvSize;\n"
        "in highp vec2 vUv;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = texture(uScene, vUv); }\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      std::string why = CompileError(vs, "vertex");
      if (why.empty()) why = CompileError(fs, "fragment");
      std::fprintf(stderr, "renderer: the scene cannot be scaled, so it is drawn at full size: %s\n", why.c_str());
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!ok) {
      glDeleteProgram(p);
      stretchFailed_ = true;
      return false;
    }
    stretchProgram_ = p;
    stretchInvSize_ = glGetUniformLocation(p, "uInvSize");
    stretchTex_ = glGetUniformLocation(p, "uScene");
    glGenVertexArrays(1, &stretchVao_);
  }
  glUseProgram(stretchProgram_);
  glUniform1i(stretchTex_, 0);
  glUniform2f(stretchInvSize_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(stretchVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++drawCalls_;
  return true;
}

}  // namespace Engine::Gfx

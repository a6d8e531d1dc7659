#include "platform/render/GlRenderer.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Gl.h"

namespace Engine::Gfx {

namespace {

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
uniform vec2 uUvOffset;
uniform vec3 uCameraPos;
uniform vec3 uCameraFwd;
uniform vec3 uLightDir;
uniform vec3 uAmbient;
uniform int uLit;
uniform int uFog;
uniform vec2 uFogRange;
out vec4 vColor;
out vec2 vUv;
out float vFog;
out float vEdge;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vec4 color = aColor * uTint;
  if (uLit == 1) {
    vec3 n = normalize(mat3(uModel) * aNormal);
    // Lit from whichever side faces the camera, so a mesh wound either way still reads.
    if (dot(n, world.xyz - uCameraPos) > 0.0) n = -n;
    float diffuse = clamp(dot(n, -uLightDir) * 0.5 + 0.5, 0.0, 1.0);
    color.rgb *= uAmbient + (vec3(1.0) - uAmbient) * diffuse;
  }
  vColor = color;
  vUv = aUv + uUvOffset;
  vEdge = aNormal.x;
  vFog = 1.0;
  if (uFog == 1) {
    float depth = dot(world.xyz - uCameraPos, uCameraFwd);
    vFog = clamp((uFogRange.y - depth) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  }
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
in float vFog;
in float vEdge;
uniform sampler2D uTex;
uniform int uMode;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c;
  if (uMode == 1) {
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    c = vec4(vColor.rgb, vColor.a * smoothstep(vEdge - w, vEdge + w, d));
  } else {
    c = vColor * texture(uTex, vUv);
  }
  if (c.a <= 0.002) discard;
  c.rgb = mix(uFogColor, c.rgb, vFog);
  fragColor = c;
}
)";

uint32_t Compile(GLenum kind, const char* src, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlRenderer::~GlRenderer() {
  if (!program_) return;
  glDeleteProgram(program_);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteBuffers(1, &streamIbo_);
  for (uint32_t t : textures_)
    if (t) glDeleteTextures(1, &t);
}

std::string GlRenderer::Describe() {
  auto str = [](GLenum e) {
    // glGetString gives null on an error, and a std::string must not be built from null.
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

bool GlRenderer::Init() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error_);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error_);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error_ = std::string("shader program: ") + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  auto loc = [&](const char* n) { return glGetUniformLocation(program_, n); };
  u_ = {loc("uViewProj"), loc("uModel"),  loc("uTint"), loc("uUvOffset"), loc("uCameraPos"),
        loc("uCameraFwd"), loc("uLightDir"), loc("uAmbient"), loc("uLit"),   loc("uFog"),
        loc("uFogRange"), loc("uFogColor"), loc("uTex"),  loc("uMode")};
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  SetupAttributes();
  glBindVertexArray(0);
  return true;
}

// Describes the Vertex layout to the bound vertex array, reading from whatever is bound to
// GL_ARRAY_BUFFER, so both must be bound beforehand.
void GlRenderer::SetupAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(3);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

// Existing GL names are reused when the mesh is marked as not uploaded, and the data is replaced.
// The mesh's vertex array stays bound on return, and Draw relies on that to draw straight away.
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
  // With the names zeroed, a second Release does nothing and a later Draw uploads the mesh again
  // from its vertices and indices.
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
      atlasMade_ = true;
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

void GlRenderer::Draw(const DrawList& list, TextureLibrary& library, Atlas& atlas) {
  drawCalls_ = 0;
  const FrameView& v = list.view;
  glViewport(0, 0, v.width, v.height);
  const Color& bg = v.clearColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (list.calls.empty() || !program_) return;

  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(u_.tex, 0);
  glUniform3f(u_.cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
  glUniform3f(u_.cameraFwd, v.cameraForward.x, v.cameraForward.y, v.cameraForward.z);
  glUniform3f(u_.lightDir, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
  glUniform3f(u_.ambient, v.ambient.r, v.ambient.g, v.ambient.b);
  glUniform2f(u_.fogRange, v.fogStart, v.fogEnd);
  glUniform3f(u_.fogColor, v.fogColor.r, v.fogColor.g, v.fogColor.b);
  glDisable(GL_CULL_FACE);

  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  size_t vb = list.vertices.size() * sizeof(Vertex), ib = list.indices.size() * sizeof(uint32_t);
  // Orphan and refill: the driver never waits for last frame's draws to finish with the data.
  if (vb > streamVboBytes_) streamVboBytes_ = vb * 3 / 2 + 4096;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVboBytes_), nullptr, GL_STREAM_DRAW);
  if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), list.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  if (ib > streamIboBytes_) streamIboBytes_ = ib * 3 / 2 + 4096;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIboBytes_), nullptr, GL_STREAM_DRAW);
  if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), list.indices.data());

  const glm::mat4 identity(1.0f);
  int boundTexture = -1, mode = -1, lit = -1, fog = -1, overlay = -1;
  Blend blend = Blend::Opaque;
  bool depthTest = true, depthWrite = true, streamBound = true;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform4f(u_.tint, 1, 1, 1, 1);
  glUniform2f(u_.uvOffset, 0, 0);
  bool modelIsIdentity = true;

  for (const DrawCall& c : list.calls) {
    if (!c.mesh && c.indexCount == 0) continue;
    if ((c.overlay ? 1 : 0) != overlay) {
      overlay = c.overlay ? 1 : 0;
      glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE,
                         glm::value_ptr(c.overlay ? v.overlayProjection : v.viewProjection));
    }
    if (c.texture != boundTexture) {
      BindTexture(c.texture, library, atlas);
      boundTexture = c.texture;
    }
    int wantMode = c.distanceField ? 1 : 0;
    if (wantMode != mode) glUniform1i(u_.mode, mode = wantMode);
    int wantLit = c.lit && !c.overlay ? 1 : 0;
    if (wantLit != lit) glUniform1i(u_.lit, lit = wantLit);
    int wantFog = c.fog && v.fog && !c.overlay ? 1 : 0;
    if (wantFog != fog) glUniform1i(u_.fog, fog = wantFog);
    bool wantDepthTest = c.depthTest && !c.overlay;
    if (wantDepthTest != depthTest) {
      (wantDepthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
      depthTest = wantDepthTest;
    }
    bool wantDepthWrite = c.blend == Blend::Opaque && !c.overlay;
    if (wantDepthWrite != depthWrite) glDepthMask((depthWrite = wantDepthWrite) ? GL_TRUE : GL_FALSE);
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
      if (!c.mesh->uploaded) Upload(*c.mesh);
      else glBindVertexArray(c.mesh->vao);
      streamBound = false;
      glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(c.model));
      glUniform4f(u_.tint, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      glUniform2f(u_.uvOffset, c.uvOffset.x, c.uvOffset.y);
      modelIsIdentity = false;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
    } else {
      if (!streamBound) {
        glBindVertexArray(streamVao_);
        streamBound = true;
      }
      if (!modelIsIdentity) {
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniform4f(u_.tint, 1, 1, 1, 1);
        glUniform2f(u_.uvOffset, 0, 0);
        modelIsIdentity = true;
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

}  // namespace Engine::Gfx

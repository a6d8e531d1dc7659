layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
uniform vec3 uCameraPos;
out vec4 vColor;
#if LIT
uniform vec3 uLightDir;
uniform vec3 uAmbient;
#endif
// Untextured, the fog is mixed in per vertex: the colour is flat across a face, so the result is
// the same and the pixel has nothing left to do.
#define FOG_PER_VERTEX (FOG && !TEXTURED && !DISTANCE_FIELD)
#if FOG
uniform vec3 uCameraFwd;
uniform vec2 uFogRange;
#endif
#if FOG_PER_VERTEX
uniform vec3 uFogColor;
#elif FOG
out float vFog;
#endif
#if TEXTURED || DISTANCE_FIELD
uniform vec2 uUvOffset;
out vec2 vUv;
#endif
#if DISTANCE_FIELD
out float vEdge;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 eye = world.xyz - uCameraPos;
  gl_Position = uViewProj * world;
  vec4 color = aColor * uTint;
#if LIT
  vec3 n = normalize(mat3(uModel) * aNormal);
  // Lit from whichever side faces the camera, so a mesh wound either way still reads.
  if (dot(n, eye) > 0.0) n = -n;
  float diffuse = clamp(dot(n, -uLightDir) * 0.5 + 0.5, 0.0, 1.0);
  color.rgb *= uAmbient + (vec3(1.0) - uAmbient) * diffuse;
#endif
#if TEXTURED || DISTANCE_FIELD
  vUv = aUv + uUvOffset;
#endif
#if DISTANCE_FIELD
  vEdge = aNormal.x;
#endif
#if FOG
  float fog = clamp((uFogRange.y - dot(eye, uCameraFwd)) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
#endif
#if FOG_PER_VERTEX
  color.rgb = mix(uFogColor, color.rgb, fog);
#elif FOG
  vFog = fog;
#endif
  vColor = color;
}

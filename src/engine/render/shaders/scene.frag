precision mediump float;
in vec4 vColor;
out vec4 fragColor;
#if TEXTURED || DISTANCE_FIELD
uniform sampler2D uTex;
in vec2 vUv;
#endif
#if DISTANCE_FIELD
in float vEdge;
#endif
#define FOG_PER_PIXEL (FOG && (TEXTURED || DISTANCE_FIELD))
#if FOG_PER_PIXEL
uniform vec3 uFogColor;
in float vFog;
#endif
void main() {
  vec4 c = vColor;
#if DISTANCE_FIELD
  float d = texture(uTex, vUv).r;
  float w = max(fwidth(d) * 0.7, 0.004);
  c.a *= smoothstep(vEdge - w, vEdge + w, d);
#elif TEXTURED
  c *= texture(uTex, vUv);
#endif
#if FOG_PER_PIXEL
  c.rgb = mix(uFogColor, c.rgb, vFog);
#endif
  fragColor = c;
}

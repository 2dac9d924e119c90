// The GLSL bodies of the renderer's programs (see Shaders.h for how they are compiled).
#include "platform/render/Shaders.h"

namespace platform {

namespace {

// --- meshes: instanced, one directional light with a shadow map, hemisphere ambient light and
// a faint rim, tuned for a bright painted-toy look rather than realism.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;  // offset in xy, scale in zw
layout(location = 9) in vec4 aSurface;      // smoothness, lit (1) or unlit (0), pattern, rim
layout(location = 10) in vec4 aPatternColor;  // alpha 0: a shade of the surface colour
layout(location = 11) in vec4 aPatternScale;  // repeats per unit in xy

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform float uShadowNormalOffset;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vSurface;
out vec4 vShadowPos;
out vec4 vPatternColor;
out vec2 vPatternUv;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals under a scaled transform: divide by the squared axis scales (rotation * scale).
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-10))));
  vWorldPos = world.xyz;
  vNormal = n;
  vUv = aUv * aUvTransform.zw + aUvTransform.xy;
  vColor = aColor;
  vSurface = aSurface;
  vPatternColor = aPatternColor;
  vPatternUv = vUv * aPatternScale.xy;
  // Looking the shadow up a little off the surface keeps lit faces free of acne.
  float grazing = 1.0 - clamp(dot(n, uLightDir), 0.0, 1.0);
  vShadowPos = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset * (0.5 + grazing), 1.0);
  gl_Position = uViewProj * world;
}
)";

// The pattern recolours the albedo before any lighting, so unlit meshes show it too and then
// return without shadow or rim. At 0.2 cells per pixel the fade is 2 - 0.2 * 5 = 1, the full
// pattern; at 0.4 it is 0 and PatternAverage alone is left, so a kind that does not cover about
// half its cell needs an entry there. Points outside the light's map count as lit. The wrap gives
// 0.3 / 1.3 = 0.23 where light just grazes a face and 0 at ndl = -0.3, which is why the shadow
// lookup can stop at that same value; change the two together.
const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vSurface;
in vec4 vShadowPos;
in vec4 vPatternColor;
in vec2 vPatternUv;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowsOn;
uniform vec2 uShadowTexel;
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;

layout(location = 0) out vec4 fragColor;

float LitByShadowMap() {
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps (each already blends 2 x 2 texels): soft-edged shadows, like a
  // diffuse studio light.
  vec2 o = uShadowTexel * 0.75;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
  return lit * 0.25;
}

// A triangle wave from 1 to -1 and back over two units: its zeros are the edges of unit bands.
float Tri(float x) { return abs(fract(x * 0.5) - 0.5) * 4.0 - 1.0; }
// Smooth coverage of the region where f > 0, one pixel wide at its edge.
float Inside(float f) { return clamp(f / max(fwidth(f), 1e-4) + 0.5, 0.0, 1.0); }
float Hash(vec2 c) { return fract(sin(dot(c, vec2(127.1, 311.7))) * 43758.5453); }
// Distance from p to the nearest edge of the unit cell it is in.
float EdgeDistance(vec2 p) {
  vec2 d = 0.5 - abs(fract(p) - 0.5);
  return min(d.x, d.y);
}

// How much of the pattern covers this point (x) and a tone for the cell it is in (y).
vec2 PatternCover(int kind, vec2 p) {
  if (kind == 1) return vec2(Inside(Tri(p.y)), 0.0);
  if (kind == 2) return vec2(Inside(0.3 - length(fract(p) - 0.5)), 0.0);
  if (kind == 3) return vec2(Inside(Tri((p.x + p.y) * 0.7071)), 0.0);
  if (kind == 4) return vec2(Inside(Tri(p.x) * Tri(p.y)), 0.0);
  if (kind == 5) return vec2(Inside(Tri(p.x)), 0.0);
  if (kind == 6) {
    float a = 0.5 - abs(fract((p.x + p.y) * 0.7071) - 0.5);
    float b = 0.5 - abs(fract((p.x - p.y) * 0.7071) - 0.5);
    return vec2(Inside(0.14 - min(a, b)), 0.0);
  }
  if (kind == 7) return vec2(Inside(Tri(p.y + 0.3 * sin(p.x * 6.2832))), 0.0);
  if (kind == 8) return vec2(Inside(0.045 - EdgeDistance(p)), Hash(floor(p)));
  if (kind == 9) {
    // Boards three units long, every other row shifted by half a board.
    vec2 q = vec2(p.x / 3.0 + 0.5 * floor(p.y), p.y);
    vec2 d = 0.5 - abs(fract(q) - 0.5);
    float edge = min(d.x * 3.0, d.y);
    return vec2(Inside(0.035 - edge), Hash(floor(q)));
  }
  if (kind == 10) {
    vec2 q = vec2(p.x + p.y, p.x - p.y) * 0.7071;
    return vec2(Inside(Tri(q.x) * Tri(q.y)), 0.0);
  }
  if (kind == 11) {
    // Terrazzo: a chip of its own size somewhere in each cell.
    vec2 cell = floor(p);
    vec2 centre = cell + 0.25 + 0.5 * vec2(Hash(cell), Hash(cell + 17.0));
    float radius = 0.08 + 0.14 * Hash(cell + 5.0);
    return vec2(Inside(radius - length(p - centre)), Hash(cell + 9.0));
  }
  return vec2(0.0);
}

// The share of a cell the pattern covers, for blending it away at a distance.
float PatternAverage(int kind) {
  if (kind == 2) return 0.28;
  if (kind == 6) return 0.4;
  if (kind == 8) return 0.17;
  if (kind == 9) return 0.09;
  if (kind == 11) return 0.12;
  return 0.5;
}

void main() {
  vec4 albedo = vColor * texture(uTexture, vUv);
  int pattern = int(vSurface.z + 0.5);
  if (pattern > 0) {
    vec2 cover = PatternCover(pattern, vPatternUv);
    // Far away, where a cell shrinks to a few pixels, the pattern melts into its average
    // instead of shimmering.
    vec2 cellsPerPixel = fwidth(vPatternUv);
    float fade = clamp(2.0 - max(cellsPerPixel.x, cellsPerPixel.y) * 5.0, 0.0, 1.0);
    cover.x = mix(PatternAverage(pattern), cover.x, fade);
    float luminance = dot(albedo.rgb, vec3(0.2126, 0.7152, 0.0722));
    // The colour's own shade: darker on light colours, lighter on dark ones.
    vec3 shade = luminance > 0.45 ? albedo.rgb * 0.55 : albedo.rgb + (1.0 - albedo.rgb) * 0.45;
    vec3 mark = vPatternColor.a > 0.0 ? vPatternColor.rgb : shade;
    float amount = vPatternColor.a > 0.0 ? vPatternColor.a : 1.0;
    // Tiles and boards differ a little from one another.
    albedo.rgb *= 1.0 - 0.05 * cover.y;
    albedo.rgb = mix(albedo.rgb, mark, cover.x * amount);
  }
  if (vSurface.y < 0.5) {
    fragColor = albedo;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorldPos);
  float ndl = dot(n, uLightDir);
  // Wrapped diffuse: the light wraps a little around forms, so shading stays soft.
  float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  // Faces turned from the light need no lookup: the wrap already darkens them.
  float shadow = uShadowsOn > 0.5 && ndl > -0.3 ? LitByShadowMap() : 1.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  // Shadows keep some of the light, so they read as soft shade, never as holes.
  vec3 direct = uLightColor * diffuse * mix(0.35, 1.0, shadow);
  float smoothness = vSurface.x;
  vec3 h = normalize(uLightDir + v);
  float specular = pow(max(dot(n, h), 0.0), exp2(2.0 + smoothness * 8.0)) * smoothness * 0.45 *
                   shadow * step(0.0, ndl);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * vSurface.w;
  vec3 color = albedo.rgb * (ambient + direct) + uLightColor * specular + uSkyAmbient * rim;
  fragColor = vec4(color, albedo.a);
}
)";

// --- outlines: the mesh pushed out along its normals and drawn from behind in one flat
// colour, so only a thin edge shows around the front faces.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 11) in vec4 aPatternScale;  // z: the outline's width in world units
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-10))));
  vec4 world = model * vec4(aPosition, 1.0);
  vColor = aColor;
  gl_Position = uViewProj * vec4(world.xyz + n * aPatternScale.z, 1.0);
}
)";

// Alpha is forced to 1, so a see-through instance colour still gives a solid edge. The width comes
// from the vertex stage, which normalises the normal after the model matrix and only then moves
// the point: with a width of 0.02, a mesh scaled three times still gets an edge of 0.02 world
// units. That width sits in z of the attribute whose xy the mesh program reads as pattern repeats,
// so one instance layout can feed both programs.
const char* const kOutlineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); }
)";

// --- shadow map: depth only.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The stage writes no colour; the rasteriser's own depth is the whole result, which the mesh
// program later compares against through uShadowMap. No texture is read and nothing is discarded,
// so a caster throws the shadow of its full geometry even where its picture is transparent. The
// vertex stage applies no offset either: the mesh program shifts its lookup point along the normal
// instead. Both programs must therefore get the same uLightViewProj, or shadows land away from
// their casters.
const char* const kShadowFragment = R"(
void main() {}
)";

// --- sky: a vertical gradient behind everything, from one full-screen triangle.
const char* const kSkyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3),
// which cover the screen without a vertex buffer; on screen vUv.y runs from 0 at the bottom to 1
// at the top. A quarter of the way up, smoothstep gives 0.156, so the blend starts gently from
// uBottom. The noise depends on the pixel position alone and so does not flicker between frames,
// and it moves a channel by at most half of one 8-bit step. Depth is exactly 1, the far plane, so
// a strict less-than test would reject the sky against a depth buffer cleared to 1.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 color = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
  // A touch of fixed noise hides banding in the soft gradient.
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  fragColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)";

// --- particles: camera-facing soft dots, instanced.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The dot is the disc where vCorner is shorter than 1. As the vertex stage doubles aCorner, that
// is a corner length of 0.5, so aCentreSize.w is the dot's diameter in world units, not its
// radius. Alpha is full out to 0.6, half at 0.8 and 0 from 1 on, where discard keeps the rest of
// the quad from writing colour or depth. The centre is mixed 20% towards white, fading to nothing
// at 0.7. The colour is not multiplied by alpha, so blending has to use the source alpha.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float alpha = 1.0 - smoothstep(0.6, 1.0, d);
  if (alpha <= 0.0) discard;
  // A slightly lighter middle makes the dots read as little soft puffs.
  vec3 color = mix(vColor.rgb, vec3(1.0), 0.2 * (1.0 - smoothstep(0.0, 0.7, d)));
  fragColor = vec4(color, vColor.a * alpha);
}
)";

// --- UI: pictures, built-in shapes (signed distances, smooth at any size), distance-field
// text with outlines, and radial fills. Element units are canvas units on screen and world
// units times the canvas's scale in the salon.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;    // point from the element's centre (xy), half size (zw)
layout(location = 4) in vec4 aMode;     // kind, shape or outline width, radial fill, origin or weight
layout(location = 5) in vec4 aOutline;  // text outline colour
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
out vec4 vMode;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vMode = aMode;
  vOutline = aOutline;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Kind 0 is a picture, 1 a shape, anything else text. Two vMode fields change meaning with it: y
// is the shape or the outline width, w the fill direction or the text weight, so the radial part
// must not read w as a direction for text. Shapes are measured in units of k and scaled back,
// keeping Coverage's edge one pixel wide: half size (100, 40) gives k = 40 and, for shape 1, a
// corner radius of 20. A negative vMode.z means no radial fill. A point straight right of the
// centre has turn 0.25, one straight left 0.75, or 0.25 counter-clockwise.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
in vec4 vMode;
in vec4 vOutline;
uniform sampler2D uTexture;
uniform float uSdfRange;  // glyph distance (atlas pixels) across the whole 0..1 texel range
layout(location = 0) out vec4 fragColor;

const float kPi = 3.14159265;

float SdBox(vec2 p, vec2 h) {
  vec2 d = abs(p) - h;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float SdRoundBox(vec2 p, vec2 h, float r) { return SdBox(p, h - vec2(r)) - r; }
float SdCapsule(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float t = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * t) - r;
}
float SdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float SdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float SdHeart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.35355339;
  vec2 a = p - vec2(0.0, 1.0);
  vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
  return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
// A pointing hand, index finger up, in a box from -1 to 1.
float SdHand(vec2 p) {
  float d = SdRoundBox(p - vec2(0.1, -0.32), vec2(0.44, 0.4), 0.22);
  d = min(d, SdCapsule(p, vec2(-0.2, -0.1), vec2(-0.2, 0.8), 0.16));
  d = min(d, length(p - vec2(0.07, 0.06)) - 0.16);
  d = min(d, length(p - vec2(0.3, 0.02)) - 0.15);
  d = min(d, length(p - vec2(0.49, -0.06)) - 0.13);
  d = min(d, SdCapsule(p, vec2(-0.3, -0.4), vec2(-0.6, -0.08), 0.14));
  d = min(d, SdRoundBox(p - vec2(0.1, -0.86), vec2(0.36, 0.13), 0.05));
  return d;
}
// An arrow pointing up, in a box from -1 to 1.
float SdArrow(vec2 p) {
  float head = SdTriangle(p, vec2(-0.9, 0.0), vec2(0.9, 0.0), vec2(0.0, 0.95));
  float shaft = SdBox(p - vec2(0.0, -0.45), vec2(0.32, 0.5));
  return min(head, shaft) - 0.05;
}

// Signed distance of a built-in shape (negative inside), in element units.
float Shape(int shape, vec2 p, vec2 h) {
  float k = min(h.x, h.y);
  if (shape == 1) return SdRoundBox(p, h, k * 0.5);
  if (shape == 2) return (length(p / h) - 1.0) * k;
  if (shape == 3) return abs((length(p / h) - 1.0) * k + k * 0.11) - k * 0.11;
  if (shape == 4) return (SdStar5(p / k, 1.0, 0.5) - 0.04) * k;
  if (shape == 5) {
    float s = min(h.x / 0.62, h.y / 0.56);
    return SdHeart(p / s + vec2(0.0, 0.54)) * s;
  }
  if (shape == 6) return SdHand(p / k) * k;
  if (shape == 7) return SdArrow(p / k) * k;
  return SdBox(p, h);
}

float Coverage(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}

void main() {
  int kind = int(vMode.x + 0.5);
  vec4 color = vColor;
  if (kind == 0) {
    color *= texture(uTexture, vUv);
  } else if (kind == 1) {
    int shape = int(vMode.y + 0.5);
    float d = Shape(shape, vLocal.xy, vLocal.zw);
    float inside = Coverage(d);
    if (shape == 6) {
      // The hand gets a dark rim so it reads on any background.
      float rim = min(vLocal.z, vLocal.w) * 0.07;
      float fill = Coverage(d + rim);
      vec3 line = color.rgb * 0.28;
      color = vec4(mix(line, color.rgb, fill), color.a * inside);
    } else {
      color.a *= inside;
    }
  } else {
    // Text: the glyph's distance in atlas pixels, positive inside; vMode.w thickens it.
    float d = (texture(uTexture, vUv).r - 0.50196) * uSdfRange + vMode.w;
    float w = max(fwidth(d), 1e-4);
    float fill = clamp(d / w + 0.5, 0.0, 1.0);
    float line = vOutline.a > 0.0 ? clamp((d + vMode.y) / w + 0.5, 0.0, 1.0) : 0.0;
    float alpha = mix(vOutline.a * line, color.a, fill);
    vec3 rgb = mix(vOutline.rgb, color.rgb, fill);
    color = vec4(rgb, alpha);
  }
  if (vMode.z >= 0.0) {
    // Radial fill: the angle from the top, clockwise (vMode.w = 1: counter-clockwise).
    vec2 p = vLocal.xy / max(vLocal.zw, vec2(1e-4));
    float turn = atan(p.x, p.y) / (2.0 * kPi);
    if (turn < 0.0) turn += 1.0;
    if (kind != 2 && vMode.w > 0.5) turn = 1.0 - turn;
    if (turn > vMode.z) discard;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

}  // namespace

// Hands out each program as a name with its vertex and fragment bodies. The bodies carry no
// #version line and no default precisions, so whoever compiles them has to put these in front;
// GLSL ES, as used by WebGL2, has no default for float in a fragment stage or for sampler2DShadow.
// The two stages of a program meet by name: every "in" a fragment body reads needs an "out" of the
// same name and type in its vertex body. uLightDir is declared in both mesh stages, so its type
// and precision must agree there or the program does not link.
const std::vector<ShaderSource>& AllShaderSources() {
  // Built on the first call and kept until the program ends; C++ makes that first initialisation
  // safe even if several threads arrive together. Each entry is name, vertex body, fragment body.
  // All three are plain character pointers, so swapping two of them still compiles here and shows
  // up only when the driver gets the text. Mesh, outline and shadow use the same attribute
  // locations for position (0) and the model matrix (3 to 6), so moving one of these means editing
  // all three vertex bodies. The particle and UI programs number their attributes on their own.
  static const std::vector<ShaderSource> sources = {
      {"mesh", kMeshVertex, kMeshFragment},
      {"outline", kOutlineVertex, kOutlineFragment},
      {"shadow", kShadowVertex, kShadowFragment},
      {"sky", kSkyVertex, kSkyFragment},
      {"particle", kParticleVertex, kParticleFragment},
      {"ui", kUiVertex, kUiFragment},
  };
  // Every call returns this same vector, not a copy, so a caller may hold the reference or point
  // into its entries for as long as the program runs normally. It is const and nothing here
  // changes it after it is built, so those pointers do not move. Only code that runs during static
  // destruction has to take care, since the vector may already be gone by then.
  return sources;
}

}  // namespace platform

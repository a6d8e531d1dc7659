// stb_truetype is compiled here, once for the program.
#define STB_TRUETYPE_IMPLEMENTATION
#include "engine/render/GlyphField.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine::Gfx {

namespace {

// One piece of the outline in pixels (y down): a line from (x1, y1) to (x0, y0), or a quadratic
// curve from (x2, y2) through the control point (x1, y1) to (x0, y0), with the bounding box of
// its points. `inverse` is 1 / length for a line, 1 / |x0 - 2 x1 + x2|^2 for a curve (0 when
// degenerate), as the distance below needs it.
struct Piece {
  bool curve = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float inverse = 0;
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Shortens `best` to the distance from (sx, sy) to the point of the curve at parameter t, when
// nearer.
void TryCurvePoint(const Piece& p, float t, float sx, float sy, float& best) {
  if (t < 0.0f || t > 1.0f) return;
  float it = 1.0f - t;
  float px = it * it * p.x0 + 2 * t * it * p.x1 + t * t * p.x2;
  float py = it * it * p.y0 + 2 * t * it * p.y1 + t * t * p.y2;
  float dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
  if (dist2 < best * best) best = std::sqrt(dist2);
}

// The distance from (sx, sy) to the outline when it is below `best` (which is then returned),
// else `best`. The arithmetic is stb_truetype's, so that the fields are the same to the texel.
float NearestBelow(const std::vector<const Piece*>& pieces, float sx, float sy, float best) {
  for (const Piece* piece : pieces) {
    const Piece& p = *piece;
    // Every point of a piece lies in its box: a box farther than `best` holds nothing nearer.
    if (!(sx > p.left - best && sx < p.right + best && sy > p.top - best && sy < p.bottom + best)) continue;
    float dist2 = (p.x0 - sx) * (p.x0 - sx) + (p.y0 - sy) * (p.y0 - sy);
    if (dist2 < best * best) best = std::sqrt(dist2);
    if (!p.curve) {
      float dist = std::fabs((p.x1 - p.x0) * (p.y0 - sy) - (p.y1 - p.y0) * (p.x0 - sx)) * p.inverse;
      if (dist < best) {
        float dx = p.x1 - p.x0, dy = p.y1 - p.y0;
        float px = p.x0 - sx, py = p.y0 - sy;
        float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
        if (t >= 0.0f && t <= 1.0f) best = dist;
      }
      continue;
    }
    // The nearest point of the curve is where the derivative of the squared distance is 0: a
    // cubic in t, or lower for a degenerate curve.
    float ax = p.x1 - p.x0, ay = p.y1 - p.y0;
    float bx = p.x0 - 2 * p.x1 + p.x2, by = p.y0 - 2 * p.y1 + p.y2;
    float mx = p.x0 - sx, my = p.y0 - sy;
    float res[3] = {0.f, 0.f, 0.f};
    int num = 0;
    if (p.inverse == 0.0f) {
      float a = 3 * (ax * bx + ay * by);
      float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
      float c = mx * ax + my * ay;
      if (a == 0.0f) {
        if (b != 0.0f) res[num++] = -c / b;
      } else {
        float discriminant = b * b - 4 * a * c;
        if (discriminant >= 0) {
          float root = std::sqrt(discriminant);
          res[0] = (-b - root) / (2 * a);
          res[1] = (-b + root) / (2 * a);
          num = 2;
        }
      }
    } else {
      float b = 3 * (ax * bx + ay * by) * p.inverse;
      float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * p.inverse;
      float d = (mx * ax + my * ay) * p.inverse;
      num = stbtt__solve_cubic(b, c, d, res);
    }
    for (int i = 0; i < num; ++i) TryCurvePoint(p, res[i], sx, sy, best);
  }
  return best;
}

// A piece of the outline in font units (y up), as the inside test sees it: stb_truetype counts
// the crossings of a ray from the left with the outline in whole font units.
struct Crossing {
  bool curve = false;  // else a line from (x0, y0) to (x1, y1)
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int left = 0, low = 0, high = 0;  // the bounds the ray is tested against
};

Crossing CrossingOf(const stbtt_vertex& prev, const stbtt_vertex& v) {
  Crossing c;
  if (v.type == STBTT_vline) {
    c.x0 = prev.x, c.y0 = prev.y, c.x1 = v.x, c.y1 = v.y;
    c.left = std::min(c.x0, c.x1), c.low = std::min(c.y0, c.y1), c.high = std::max(c.y0, c.y1);
    return c;
  }
  c.x0 = prev.x, c.y0 = prev.y, c.x1 = v.cx, c.y1 = v.cy, c.x2 = v.x, c.y2 = v.y;
  if ((c.x0 == c.x1 && c.y0 == c.y1) || (c.x1 == c.x2 && c.y1 == c.y2)) {
    // A curve with its control point on an end is the line between its ends (and its bounds,
    // which are the curve's).
    c.x1 = c.x2, c.y1 = c.y2;
    c.left = std::min(c.x0, c.x1), c.low = std::min(c.y0, c.y1), c.high = std::max(c.y0, c.y1);
    return c;
  }
  c.curve = true;
  c.left = std::min(c.x0, std::min(c.x1, c.x2));
  c.low = std::min(c.y0, std::min(c.y1, c.y2)), c.high = std::max(c.y0, std::max(c.y1, c.y2));
  return c;
}

// The winding number at (x, y) in font units from the pieces the row's ray can meet, counted as
// stb_truetype's inside test counts it.
int Winding(const std::vector<const Crossing*>& row, float x, float y) {
  int winding = 0;
  for (const Crossing* piece : row) {
    const Crossing& c = *piece;
    if (!(x > c.left)) continue;
    if (!c.curve) {
      float xInter = (y - c.y0) / (c.y1 - c.y0) * (c.x1 - c.x0) + c.x0;
      if (xInter < x) winding += (c.y0 < c.y1) ? 1 : -1;
      continue;
    }
    float orig[2] = {x, y}, ray[2] = {1, 0};
    float q0[2] = {static_cast<float>(c.x0), static_cast<float>(c.y0)};
    float q1[2] = {static_cast<float>(c.x1), static_cast<float>(c.y1)};
    float q2[2] = {static_cast<float>(c.x2), static_cast<float>(c.y2)};
    float hits[2][2];
    int num = stbtt__ray_intersect_bezier(orig, ray, q0, q1, q2, hits);
    if (num >= 1 && hits[0][0] < 0) winding += hits[0][1] < 0 ? -1 : 1;
    if (num >= 2 && hits[1][0] < 0) winding += hits[1][1] < 0 ? -1 : 1;
  }
  return winding;
}

}  // namespace

GlyphField MakeGlyphField(const stbtt_fontinfo& info, int glyph, float scale, int pad, uint8_t onEdge, float perPixel) {
  GlyphField field;
  if (scale == 0 || !(perPixel > 0)) return field;
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
  if (ix0 == ix1 || iy0 == iy1) return field;
  ix0 -= pad, iy0 -= pad, ix1 += pad, iy1 += pad;
  field.w = ix1 - ix0, field.h = iy1 - iy0, field.xoff = ix0, field.yoff = iy0;
  field.pixels.resize(static_cast<size_t>(field.w) * static_cast<size_t>(field.h));

  stbtt_vertex* raw = nullptr;
  int count = stbtt_GetGlyphShape(&info, glyph, &raw);
  std::unique_ptr<stbtt_vertex, void (*)(stbtt_vertex*)> verts(raw, [](stbtt_vertex* v) { STBTT_free(v, nullptr); });
  const float sxScale = scale, syScale = -scale;  // the bitmap's y points down

  std::vector<Piece> pieces;
  std::vector<Crossing> crossings;
  pieces.reserve(static_cast<size_t>(count));
  crossings.reserve(static_cast<size_t>(count));
  for (int i = 1; i < count; ++i) {
    const stbtt_vertex& v = raw[i];
    const stbtt_vertex& prev = raw[i - 1];
    if (v.type != STBTT_vline && v.type != STBTT_vcurve) continue;  // a move starts a contour
    crossings.push_back(CrossingOf(prev, v));
    Piece p;
    p.x0 = v.x * sxScale, p.y0 = v.y * syScale;
    if (v.type == STBTT_vline) {
      p.x1 = prev.x * sxScale, p.y1 = prev.y * syScale;
      float len = std::sqrt((p.x1 - p.x0) * (p.x1 - p.x0) + (p.y1 - p.y0) * (p.y1 - p.y0));
      if (len == 0) continue;  // a point: nothing a pixel can be nearer to than its neighbours
      p.inverse = 1.0f / len;
      p.left = std::min(p.x0, p.x1), p.right = std::max(p.x0, p.x1);
      p.top = std::min(p.y0, p.y1), p.bottom = std::max(p.y0, p.y1);
    } else {
      p.curve = true;
      p.x2 = prev.x * sxScale, p.y2 = prev.y * syScale;
      p.x1 = v.cx * sxScale, p.y1 = v.cy * syScale;
      float bx = p.x0 - 2 * p.x1 + p.x2, by = p.y0 - 2 * p.y1 + p.y2;
      float len2 = bx * bx + by * by;
      p.inverse = len2 != 0.0f ? 1.0f / len2 : 0.0f;
      p.left = std::min(std::min(p.x0, p.x1), p.x2), p.right = std::max(std::max(p.x0, p.x1), p.x2);
      p.top = std::min(std::min(p.y0, p.y1), p.y2), p.bottom = std::max(std::max(p.y0, p.y1), p.y2);
    }
    pieces.push_back(p);
  }

  // Beyond this distance (a pixel more than where the field reaches 0 or 255) every texel
  // saturates, so nothing farther needs measuring.
  const float reach = static_cast<float>(std::max<int>(onEdge, 255 - onEdge)) / perPixel + 1.0f;
  std::vector<const Piece*> near;
  std::vector<const Crossing*> crossed;
  for (int y = iy0; y < iy1; ++y) {
    const float sy = static_cast<float>(y) + 0.5f;
    // What a pixel of this row can be near to, and what its ray can cross, in outline order.
    near.clear();
    for (const Piece& p : pieces)
      if (sy > p.top - reach && sy < p.bottom + reach) near.push_back(&p);
    float gy = sy / syScale;
    // The ray never passes through a vertex, which sit on whole font units.
    float frac = std::fmod(gy, 1.0f);
    if (frac < 0.01f)
      gy += 0.01f;
    else if (frac > 0.99f)
      gy -= 0.01f;
    crossed.clear();
    for (const Crossing& c : crossings)
      if (gy > c.low && gy < c.high) crossed.push_back(&c);
    for (int x = ix0; x < ix1; ++x) {
      const float sx = static_cast<float>(x) + 0.5f;
      float dist = NearestBelow(near, sx, sy, reach);
      if (Winding(crossed, sx / sxScale, gy) == 0) dist = -dist;  // outside
      float val = onEdge + perPixel * dist;
      val = val < 0 ? 0 : (val > 255 ? 255 : val);
      field.pixels[static_cast<size_t>(y - iy0) * field.w + (x - ix0)] = static_cast<uint8_t>(val);
    }
  }
  return field;
}

}  // namespace Engine::Gfx

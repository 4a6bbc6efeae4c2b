/*
 * Turns a glyph's outline into bytes telling how far each pixel centre lies from the nearest edge,
 * higher inside than outside. DrawGlyphDistanceField builds pixel-space edges once, then for each
 * row lists the vertices a horizontal ray can cross and the edges near enough to matter. For each
 * pixel the winding number gives the sign and the closest edge the size of the distance. The
 * winding test works in glyph units with y up, the distance test in pixels with y down; dividing
 * by the signed scales leads from one to the other.
 */
#include "engine/render/GlyphDistanceField.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

// The arithmetic below follows stb_truetype's own distance-field code step for step (the same float and double
// operations in the same order), so that its bytes are the same; only the search is narrowed.

namespace engine {
namespace {

// Finds where the line through orig along ray meets the quadratic curve q0, q1, q2, and returns
// the number of hits, 0 to 2. hits[n][0] is the position along the ray, negative behind orig; the
// sign of hits[n][1] tells which way the curve crosses.
int RayIntersectBezier(const float orig[2], const float ray[2], const float q0[2], const float q1[2], const float q2[2],
                       float hits[2][2]) {
    const float q0perp = q0[1] * ray[0] - q0[0] * ray[1];
    const float q1perp = q1[1] * ray[0] - q1[0] * ray[1];
    const float q2perp = q2[1] * ray[0] - q2[0] * ray[1];
    const float roperp = orig[1] * ray[0] - orig[0] * ray[1];
    // Across the ray the curve's offset is a*s*s + 2*b*s + c, which is 0 at a hit. For heights 0,
    // 2, 0 and a level ray at 0.75: a = -4, b = 2, c = -0.75 and discr = 1, so s0 = 0.75 and s1 =
    // 0.25.
    const float a = q0perp - 2 * q1perp + q2perp;
    const float b = q1perp - q0perp;
    const float c = q0perp - roperp;
    float s0 = 0., s1 = 0.;
    int numS = 0;
    if (a != 0.0) {
        const float discr = b * b - a * c;
        if (discr > 0.0) {
            const float rcpna = -1 / a;
            const float d = static_cast<float>(std::sqrt(static_cast<double>(discr)));
            s0 = (b + d) * rcpna;
            s1 = (b - d) * rcpna;
            if (s0 >= 0.0 && s0 <= 1.0) numS = 1;
            if (d > 0.0 && s1 >= 0.0 && s1 <= 1.0) {
                // When only the second root lies on the curve it takes the first slot, because the
                // first hit is computed from s0.
                if (numS == 0) s0 = s1;
                ++numS;
            }
        }
    } else {
        // Without a square term one root is left: heights 0, 1, 2 and a ray at 1 give b = 1, c =
        // -1 and s0 = 0.5. If b is 0 too, the result is infinite or NaN and fails the range test,
        // so there is no hit.
        s0 = c / (-2 * b);
        if (s0 >= 0.0 && s0 <= 1.0) numS = 1;
    }
    if (numS == 0) return 0;
    const float rcpLen2 = 1 / (ray[0] * ray[0] + ray[1] * ray[1]);
    const float raynX = ray[0] * rcpLen2, raynY = ray[1] * rcpLen2;
    const float q0d = q0[0] * raynX + q0[1] * raynY;
    const float q1d = q1[0] * raynX + q1[1] * raynY;
    const float q2d = q2[0] * raynX + q2[1] * raynY;
    const float rod = orig[0] * raynX + orig[1] * raynY;
    const float q10d = q1d - q0d;
    const float q20d = q2d - q0d;
    const float q0rd = q0d - rod;
    hits[0][0] = q0rd + s0 * (2.0f - 2.0f * s0) * q10d + s0 * s0 * q20d;
    // Half the slope of the offset at the hit. In the example with heights 0, 2, 0 it is -1 at s0
    // and 1 at s1, so the two crossings cancel.
    hits[0][1] = a * s0 + b;
    if (numS > 1) {
        hits[1][0] = q0rd + s1 * (2.0f - 2.0f * s1) * q10d + s1 * s1 * q20d;
        hits[1][1] = a * s1 + b;
        return 2;
    }
    return 1;
}

// The height of the winding ray through a row of pixels at y (glyph units), kept off the vertices, which sit on
// whole units.
float RayHeight(float y) {
    // The range tests of the callers are strict, so a ray exactly through a vertex would miss both
    // edges that meet there. 3.005 becomes 3.015 and 3.995 becomes 3.985.
    const float yFrac = static_cast<float>(std::fmod(static_cast<double>(y), 1.0));
    if (yFrac < 0.01f)
        y += 0.01f;
    else if (yFrac > 0.99f)
        y -= 0.01f;
    return y;
}

// The vertices whose edge the ray at height y can cross (the rest are above or below it).
void RowCrossers(float y, int nverts, const stbtt_vertex* verts, std::vector<int>& out) {
    out.clear();
    for (int i = 0; i < nverts; ++i) {
        // An edge starts at the vertex before it. Vertex 0 is a pen move and matches neither type,
        // so i - 1 stays in range.
        if (verts[i].type == STBTT_vline) {
            const int y0 = verts[i - 1].y, y1 = verts[i].y;
            if (y > std::min(y0, y1) && y < std::max(y0, y1)) out.push_back(i);
        } else if (verts[i].type == STBTT_vcurve) {
            // The control point can reach beyond the curve itself, so a listed curve may still
            // have no hit.
            const int y0 = verts[i - 1].y, y1 = verts[i].cy, y2 = verts[i].y;
            if (y > std::min(y0, std::min(y1, y2)) && y < std::max(y0, std::max(y1, y2))) out.push_back(i);
        }
    }
}

// Winding number at (x, y) in glyph units (y from RayHeight): crossings of a ray from the far left.
int Crossings(float x, float y, const std::vector<int>& crossers, const stbtt_vertex* verts) {
    const float ray[2] = {1, 0};
    const float orig[2] = {x, y};
    int winding = 0;
    for (const int i : crossers) {
        if (verts[i].type == STBTT_vline) {
            const int x0 = verts[i - 1].x, y0 = verts[i - 1].y;
            const int x1 = verts[i].x, y1 = verts[i].y;
            // The strict height test also rules out level edges, which keeps the division below
            // from dividing by zero. An edge entirely to the right of x cannot be crossed on the
            // way from the left.
            if (y > std::min(y0, y1) && y < std::max(y0, y1) && x > std::min(x0, x1)) {
                // For an edge from (0, 0) to (10, 10) and a pixel at (6, 4), xInter is 4, left of
                // the pixel, and the rising edge adds 1. A falling edge takes 1 away, so a hole
                // wound the other way sums to 0.
                const float xInter = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
                if (xInter < x) winding += (y0 < y1) ? 1 : -1;
            }
        }
        if (verts[i].type == STBTT_vcurve) {
            int x0 = verts[i - 1].x, y0 = verts[i - 1].y;
            int x1 = verts[i].cx, y1 = verts[i].cy;
            const int x2 = verts[i].x, y2 = verts[i].y;
            const int ax = std::min(x0, std::min(x1, x2)), ay = std::min(y0, std::min(y1, y2));
            const int by = std::max(y0, std::max(y1, y2));
            if (y > ay && y < by && x > ax) {
                const float q0[2] = {float(x0), float(y0)}, q1[2] = {float(x1), float(y1)},
                            q2[2] = {float(x2), float(y2)};
                // With the control point on one of its ends the curve is a straight line, so it
                // gets the line test.
                if ((q0[0] == q1[0] && q0[1] == q1[1]) || (q1[0] == q2[0] && q1[1] == q2[1])) {
                    x0 = verts[i - 1].x;
                    y0 = verts[i - 1].y;
                    x1 = verts[i].x;
                    y1 = verts[i].y;
                    if (y > std::min(y0, y1) && y < std::max(y0, y1) && x > std::min(x0, x1)) {
                        const float xInter = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
                        if (xInter < x) winding += (y0 < y1) ? 1 : -1;
                    }
                } else {
                    float hits[2][2];
                    const int numHits = RayIntersectBezier(orig, ray, q0, q1, q2, hits);
                    // Positions are relative to the pixel, so a negative one is a crossing to its
                    // left.
                    if (numHits >= 1 && hits[0][0] < 0) winding += (hits[0][1] < 0 ? -1 : 1);
                    if (numHits >= 2 && hits[1][0] < 0) winding += (hits[1][1] < 0 ? -1 : 1);
                }
            }
        }
    }
    return winding;
}

float CubeRoot(float x) {
    // pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
    // first.
    return x < 0 ? -static_cast<float>(std::pow(static_cast<double>(-x), static_cast<double>(1.0f / 3.0f)))
                 : static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(1.0f / 3.0f)));
}

// x^3 + a x^2 + b x + c = 0
int SolveCubic(float a, float b, float c, float* r) {
    // Substituting x = t + s removes the square term and leaves t^3 + p t + q = 0. The sign of d
    // then decides between one root by cube roots and three by cosines.
    const float s = -a / 3;
    const float p = b - a * a / 3;
    const float q = a * (2 * a * a - 9 * b) / 27 + c;
    const float p3 = p * p * p;
    const float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        const float z = static_cast<float>(std::sqrt(static_cast<double>(d)));
        float u = (-q + z) / 2;
        float v = (-q - z) / 2;
        // For x^3 - 8 = 0, q is -8 and z is 8, so u = 8 and v = 0; their cube roots add up to the
        // root 2.
        u = CubeRoot(u);
        v = CubeRoot(v);
        r[0] = s + u + v;
        return 1;
    }
    // d below 0 implies a negative p, so both square roots are real. For x^3 - x = 0: u = 0.577, v
    // is a sixth of pi, m and n are both 0.866, and the roots are 1, -1 and 0.
    const float u = static_cast<float>(std::sqrt(static_cast<double>(-p / 3)));
    const float v = static_cast<float>(std::acos(-std::sqrt(static_cast<double>(-27 / p3)) * q / 2)) / 3;
    const float m = static_cast<float>(std::cos(static_cast<double>(v)));
    const float n = static_cast<float>(std::cos(v - 3.141592 / 2)) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

float Sqrt(float v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

// One edge of the outline in pixels (y down), with its bounding box.
struct Edge {
    float x0, y0, x1, y1, cx, cy;  // line: (x0,y0)-(x1,y1); curve: from (x1,y1) through (cx,cy) to (x0,y0)
    float boxX0, boxY0, boxX1, boxY1;
    // For a line, 1 / length. For a curve, 1 / the squared length of its second difference, with 0
    // marking a curve that has none.
    float precompute;
    bool curve;
};

}  // namespace

bool DrawGlyphDistanceField(const stbtt_fontinfo& info, float scale, int glyph, int padding, uint8_t onEdge,
                            float pixelDistScale, GlyphField& out) {
    // The pixel coordinates are divided by the scale further down, so 0 cannot be handled.
    if (scale == 0) return false;
    const float scaleX = scale;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    // A glyph without ink has an empty box; the caller gets false and out is left as it was.
    if (ix0 == ix1 || iy0 == iy1) return false;
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    const int w = ix1 - ix0, h = iy1 - iy0;
    out.width = w;
    out.height = h;
    out.xoff = ix0;
    out.yoff = iy0;
    // Size and content are set afresh, so a caller can pass the same field for one glyph after
    // another.
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    const float scaleY = -scale;  // the field runs top-down

    stbtt_vertex* verts = nullptr;
    const int numVerts = stbtt_GetGlyphShape(&info, glyph, &verts);
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(std::max(numVerts, 0)));
    // j trails i by one: the edge ends at verts[i], stored as (x0, y0), and starts at verts[j].
    // Pen moves add no edge but still become the start of the next one.
    for (int i = 1, j = 0; i < numVerts; j = i++) {  // the first vertex only moves the pen
        if (verts[i].type == STBTT_vline) {
            const float x0 = verts[i].x * scaleX, y0 = verts[i].y * scaleY;
            const float x1 = verts[j].x * scaleX, y1 = verts[j].y * scaleY;
            const float dist = Sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            if (dist == 0) continue;  // a zero-length line has no distance of its own
            edges.push_back(Edge{x0, y0, x1, y1, 0.0f, 0.0f, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                                 std::max(y0, y1), 1.0f / dist, false});
        } else if (verts[i].type == STBTT_vcurve) {
            const float x2 = verts[j].x * scaleX, y2 = verts[j].y * scaleY;
            const float x1 = verts[i].cx * scaleX, y1 = verts[i].cy * scaleY;
            const float x0 = verts[i].x * scaleX, y0 = verts[i].y * scaleY;
            const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
            const float len2 = bx * bx + by * by;
            // The curve stays within the triangle of its three points, so their bounding box holds
            // all of it.
            edges.push_back(Edge{x0, y0, x2, y2, x1, y1, std::min(std::min(x0, x1), x2), std::min(std::min(y0, y1), y2),
                                 std::max(std::max(x0, x1), x2), std::max(std::max(y0, y1), y2),
                                 len2 != 0.0f ? 1.0f / len2 : 0.0f, true});
        }
    }

    // Beyond this distance every byte is already 0 or 255: no edge farther away can change it.
    const float reach = (std::max<float>(onEdge, 255.0f - onEdge) + 1.0f) / pixelDistScale + 1.0f;

    std::vector<int> crossers;
    crossers.reserve(static_cast<size_t>(std::max(numVerts, 0)));
    std::vector<const Edge*> row;  // the edges within reach of the row, the last pixel's nearest first
    row.reserve(edges.size());
    for (int y = iy0; y < iy1; ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        // Dividing by the negative scaleY turns y up again for the winding test. The height is the
        // same for the whole row, so the crossers are found once per row.
        const float rayY = RayHeight(sy / scaleY);
        RowCrossers(rayY, numVerts, verts, crossers);
        row.clear();
        for (const Edge& e : edges)
            if (sy > e.boxY0 - reach && sy < e.boxY1 + reach) row.push_back(&e);
        for (int x = ix0; x < ix1; ++x) {
            // Starting from reach gives the final byte when no edge is near. With onEdge 128 and a
            // scale of 21.33 it is 129 / 21.33 + 1, about 7.05 pixels, which clamps to 0 outside
            // and 255 inside.
            float minDist = reach;
            const float sx = static_cast<float>(x) + 0.5f;
            const int winding = Crossings(sx / scaleX, rayY, crossers, verts);
            size_t best = 0;
            for (size_t n = 0; n < row.size(); ++n) {
                const Edge& e = *row[n];
                // An edge whose box is farther away than the best distance so far cannot improve
                // it. The test gets tighter as minDist shrinks.
                if (!(sx > e.boxX0 - minDist && sx < e.boxX1 + minDist && sy > e.boxY0 - minDist &&
                      sy < e.boxY1 + minDist))
                    continue;
                const float before = minDist;
                const float x0 = e.x0, y0 = e.y0;
                if (!e.curve) {
                    const float x1 = e.x1, y1 = e.y1;
                    // Only the (x0, y0) end is measured; the other end is the (x0, y0) of the edge
                    // before it in the closed outline.
                    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
                    if (dist2 < minDist * minDist) minDist = Sqrt(dist2);
                    const float dist = std::fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)) * e.precompute;
                    if (dist < minDist) {
                        const float dx = x1 - x0, dy = y1 - y0;
                        const float px = x0 - sx, py = y0 - sy;
                        // The perpendicular distance counts only if its foot lies on the segment.
                        // For the line (0, 0) to (4, 0), a pixel at (1, 3) has t = 0.25 and
                        // distance 3, while one at (6, 3) has t = 1.5 and is left to the end
                        // points.
                        const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
                        if (t >= 0.0f && t <= 1.0f) minDist = dist;
                    }
                    if (minDist < before) best = n;
                    continue;
                }
                const float x2 = e.x1, y2 = e.y1;
                const float x1 = e.cx, y1 = e.cy;
                int num = 0;
                // The curve is p0 + 2*t*a + t*t*b with t running from (x0, y0) to (x2, y2), and m
                // leads from the pixel to p0. The nearest point is where the line to the pixel is
                // at right angles to the curve, which is a cubic in t.
                const float ax = x1 - x0, ay = y1 - y0;
                const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
                const float mx = x0 - sx, my = y0 - sy;
                float res[3] = {0.f, 0.f, 0.f};
                const float aInv = e.precompute;
                if (aInv == 0.0) {  // second degree: the quadratic formula
                    const float a = 3 * (ax * bx + ay * by);
                    const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
                    const float c = mx * ax + my * ay;
                    if (a == 0.0) {
                        // A control point midway between the ends makes b zero, and the equation
                        // is linear. Ends (0, 0) and (4, 0) with a pixel at (1, 3) give b = 8, c =
                        // -2 and t = 0.25, the point (1, 0).
                        if (b != 0.0) res[num++] = -c / b;
                    } else {
                        const float discriminant = b * b - 4 * a * c;
                        if (discriminant >= 0) {
                            const float root = Sqrt(discriminant);
                            res[0] = (-b - root) / (2 * a);
                            res[1] = (-b + root) / (2 * a);
                            num = 2;
                        }
                    }
                } else {
                    // Multiplying by aInv makes the leading coefficient 1, the form SolveCubic
                    // expects.
                    const float b = 3 * (ax * bx + ay * by) * aInv;
                    const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
                    const float d = (mx * ax + my * ay) * aInv;
                    num = SolveCubic(b, c, d, res);
                }
                float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
                if (dist2 < minDist * minDist) minDist = Sqrt(dist2);
                for (int k = 0; k < num && k < 3; ++k) {
                    // Roots off the curve are dropped, and NaN fails this test as well. The rest
                    // may be nearest or farthest points, so each one is measured.
                    if (!(res[k] >= 0.0f && res[k] <= 1.0f)) continue;
                    const float t = res[k], it = 1.0f - t;
                    const float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
                    const float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
                    dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
                    if (dist2 < minDist * minDist) minDist = Sqrt(dist2);
                }
                if (minDist < before) best = n;
            }
            // Neighbouring pixels mostly share their nearest edge. Testing it first makes minDist
            // small at once, and the box test then skips more of the others.
            if (best != 0) std::swap(row[0], row[best]);
            if (winding == 0) minDist = -minDist;  // outside the shape
            // At 3 pixels from the outline, with onEdge 128 and a scale of 21.33, this is about
            // 192 inside and 64 outside. Clamping comes before the cast because a float outside
            // the byte range has no defined conversion.
            float val = onEdge + pixelDistScale * minDist;
            val = val < 0 ? 0 : val > 255 ? 255 : val;
            out.pixels[static_cast<size_t>(y - iy0) * w + (x - ix0)] = static_cast<uint8_t>(val);
        }
    }
    // stb allocated the vertices; the edges hold copies, but the winding test reads verts up to
    // the last pixel.
    stbtt_FreeShape(&info, verts);
    return true;
}

}  // namespace engine

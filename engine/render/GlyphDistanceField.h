#pragma once
// GlyphDistanceField: draws one glyph's signed distance field, pixel for pixel the field stb_truetype's
// stbtt_GetGlyphSDF draws, several times faster. stb measures every pixel's distance to every edge of the glyph;
// here a pixel only looks at the edges that could still change its byte: distances past the point where the byte
// is already 0 (outside) or 255 (inside) all give the same byte, so the search starts at that reach and edges
// whose bounding box lies farther away are skipped.
#include <cstdint>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

struct GlyphField {
    int width = 0, height = 0;
    // The field's top-left corner relative to the glyph's origin, in pixels (y down, as stb gives it).
    int xoff = 0, yoff = 0;
    std::vector<uint8_t> pixels;  // rows top-down
};

// onEdge: the byte on the outline; pixelDistScale: how much the byte changes per pixel of distance (more inside).
// Returns false for a glyph with nothing to draw (a space) or a zero scale.
bool DrawGlyphDistanceField(const stbtt_fontinfo& info, float scale, int glyph, int padding, uint8_t onEdge,
                            float pixelDistScale, GlyphField& out);

}  // namespace engine

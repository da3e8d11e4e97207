/*
 * Draws a UI draw list into an in-memory image on the CPU, so tests can look at pixels without a
 * graphics device. Rasterize fills the background and walks the commands in order; DrawTriangle
 * finds the covered pixels with edge functions, mixes vertex colours with a texture sample and
 * blends the result over what is already there. Coordinates are in pixels with row 0 at the
 * bottom, and WritePng turns the rows over when saving.
 */
#include "SoftRaster.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace uitest {

using engine::TextureData;
using engine::Vector2;
using engine::Vector4;
using engine::Vertex2D;

namespace {

// Red is in the lowest byte and alpha in the highest, so 0x80ffffff is white with alpha 128 / 255.
Vector4 Unpack(uint32_t c) {
    return {(c & 0xff) / 255.f, ((c >> 8) & 0xff) / 255.f, ((c >> 16) & 0xff) / 255.f,
            ((c >> 24) & 0xff) / 255.f};
}

// Coordinates outside the texture repeat its border texels. Width and height must be at least 1,
// which Sample checks first, and each texel takes four bytes.
Vector4 Texel(const TextureData& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Vector4 Sample(const TextureData* t, Vector2 uv) {
    // Without a texture the sample is white, so multiplying by it leaves the vertex colour as it
    // is.
    if (!t || t->width <= 0 || t->height <= 0) return {1, 1, 1, 1};
    // Texel centres lie at half positions, hence the shift. On a texture 2 wide, u = 0.5 gives fx
    // = 0.5, an equal mix of texels 0 and 1.
    float fx = uv.x * t->width - 0.5f, fy = uv.y * t->height - 0.5f;
    if (!t->linearFilter)
        return Texel(*t, static_cast<int>(std::floor(fx + 0.5f)),
                     static_cast<int>(std::floor(fy + 0.5f)));
    // floor rather than a plain cast, which would round towards zero: near u = 0, fx is negative
    // and x0 must become -1 for the weights to stay within 0..1.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    Vector4 a = Texel(*t, x0, y0) * (1 - ax) + Texel(*t, x0 + 1, y0) * ax;
    Vector4 b = Texel(*t, x0, y0 + 1) * (1 - ax) + Texel(*t, x0 + 1, y0 + 1) * ax;
    return a * (1 - ay) + b * ay;
}

// Twice the signed area of a, b, p: positive when p lies to the left of the line from a to b.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Top-left rule for counter-clockwise triangles with y up: an edge running left (a "top"
// edge) or downward (a "left" edge) owns the pixels exactly on it.
bool Owns(Vector2 a, Vector2 b) {
    return (a.y == b.y && b.x < a.x) || b.y < a.y;
}

void DrawTriangle(RasterImage& img, const Vertex2D& v0, const Vertex2D& v1In, const Vertex2D& v2In,
                  const TextureData* tex) {
    Vertex2D v1 = v1In, v2 = v2In;
    Vector2 p0{v0.x, v0.y}, p1{v1.x, v1.y}, p2{v2.x, v2.y};
    float area = Edge(p0, p1, p2);
    // Skips triangles without area, as the weights are divided by it below.
    if (std::abs(area) < 1e-12f) return;
    // Either winding is drawn. Swapping two corners makes the triangle counter-clockwise, which
    // the inside test and Owns both expect.
    if (area < 0) {
        std::swap(v1, v2);
        std::swap(p1, p2);
        area = -area;
    }
    int xmin = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    int xmax = std::min(img.width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    int ymin = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    int ymax = std::min(img.height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    Vector4 c0 = Unpack(v0.rgba), c1 = Unpack(v1.rgba), c2 = Unpack(v2.rgba);
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float w0 = Edge(p1, p2, p), w1 = Edge(p2, p0, p), w2 = Edge(p0, p1, p);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // Two triangles sharing an edge run along it in opposite directions, so just one of
            // them owns a pixel centre lying exactly on it. Without this, the diagonal of a
            // translucent quad would be blended twice.
            if ((w0 == 0 && !Owns(p1, p2)) || (w1 == 0 && !Owns(p2, p0)) ||
                (w2 == 0 && !Owns(p0, p1)))
                continue;
            // Divided by the area, the three edge values become weights that add up to 1.
            w0 /= area;
            w1 /= area;
            w2 /= area;
            Vector2 uv{v0.u * w0 + v1.u * w1 + v2.u * w2, v0.v * w0 + v1.v * w1 + v2.v * w2};
            Vector4 src = (c0 * w0 + c1 * w1 + c2 * w2) * Sample(tex, uv);
            Vector4& dst = img.pixels[static_cast<size_t>(y) * img.width + x];
            float a = std::clamp(src.w, 0.f, 1.f);
            Vector4 out = src * a + dst * (1 - a);
            // The blend above would scale the source alpha by itself, so alpha is worked out
            // separately. Half-transparent over clear has to give 0.5, not 0.25, since tests read
            // this channel as coverage.
            out.w = a + dst.w * (1 - a);
            dst = out;
        }
}

}  // namespace

RasterImage Rasterize(const engine::DrawList2D& list, int width, int height, Vector4 background) {
    RasterImage img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(width) * height, background);
    // Commands are drawn in list order, later ones over earlier ones. Indices left over after the
    // last full triangle, or beyond the end of the index list, are ignored.
    for (const auto& cmd : list.commands)
        for (uint32_t i = cmd.firstIndex;
             i + 3 <= cmd.firstIndex + cmd.indexCount && i + 3 <= list.indices.size(); i += 3) {
            DrawTriangle(img, list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                         list.vertices[list.indices[i + 2]], cmd.texture);
        }
    return img;
}

bool RasterImage::WritePng(const std::string& path) const {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vector4 c = At(x, height - 1 - y);  // PNG rows run from the top
            // Blended values are floats, so they are clamped before the conversion to bytes and
            // rounded to the nearest step.
            for (int k = 0; k < 4; ++k)
                bytes[(static_cast<size_t>(y) * width + x) * 4 + k] =
                    static_cast<uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
        }
    stbi_write_png_compression_level = 2;  // a debug picture: fast beats small
    return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
}

}  // namespace uitest

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A CPU-side RGBA8 image. The renderer uploads it when `version` changes; whoever owns it
// bumps `version` after editing `pixels`. Row 0 is the top row.
struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t version = 1;
    bool linearFilter = true;
};

struct Vertex2D {
    float x, y;     // pixels, origin bottom left
    float u, v;     // texture coordinates, v = 0 at the top row
    uint32_t rgba;  // 0xAABBGGRR (little-endian bytes r, g, b, a)
};

struct DrawCommand2D {
    const TextureData* texture = nullptr;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Screen-space triangles drawn over the 3D scene in order, with alpha blending. The UI
// canvas fills one each frame; the renderer draws it.
struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Appends triangles that use `texture`, merging with the last command when it can.
    void AddTriangles(const TextureData* texture, const Vertex2D* v, size_t vertexCount,
                      const uint32_t* idx, size_t indexCount) {
        uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), v, v + vertexCount);
        if (commands.empty() || commands.back().texture != texture)
            commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
        for (size_t i = 0; i < indexCount; ++i)
            indices.push_back(base + idx[i]);
        commands.back().indexCount += static_cast<uint32_t>(indexCount);
    }
};

// Something that draws screen-space overlay (the UI canvas). The renderer calls every source
// registered with it after the 3D scene, in sort order.
class OverlaySource {
  public:
    virtual ~OverlaySource() = default;
    virtual void BuildOverlay(DrawList2D& out, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine

/*
 * Expands a list of points into a strip of triangles, two vertices per point, pushed apart at
 * right angles to both the line and the direction to the camera. BuildRibbon gathers the points in
 * world space, closes the loop if asked, then appends to vertex and index arrays that may already
 * hold other geometry.
 */
#include "engine/fx/LineRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void LineRenderer::BuildRibbon(const Vector3& cameraPosition, std::vector<ColorVertex>& vertices,
                               std::vector<uint32_t>& indices) const {
    std::vector<Vector3>& pts = points_;
    pts.clear();
    if (useWorldSpace) {
        pts.assign(positions.begin(), positions.end());
    } else {
        Matrix4 m = transform().localToWorldMatrix();
        for (const Vector3& p : positions)
            pts.push_back(Vector3(m * Vector4(p, 1.f)));
    }
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    const size_t n = pts.size();
    auto base = static_cast<uint32_t>(vertices.size());
    Vector3 lastSide(1.f, 0.f, 0.f);
    for (size_t i = 0; i < n; ++i) {
        Vector3 prev = pts[i > 0 ? i - 1 : i];
        Vector3 next = pts[i + 1 < n ? i + 1 : i];
        Vector3 tangent = next - prev;
        Vector3 toCamera = cameraPosition - pts[i];
        Vector3 side = glm::cross(tangent, toCamera);
        float len = glm::length(side);
        // Seen end-on (or two equal points) the side is undefined: keep the last one.
        side = len > 1e-8f ? side / len : lastSide;
        lastSide = side;
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float halfWidth = 0.5f * (startWidth + (endWidth - startWidth) * t);
        Color c = glm::mix(startColor, endColor, t);
        vertices.push_back({pts[i] - side * halfWidth, c});
        vertices.push_back({pts[i] + side * halfWidth, c});
    }
    // Point i owns vertices base + 2i and base + 2i + 1, so with base 0 the first segment gives
    // triangles 0, 1, 3 and 0, 3, 2.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

}  // namespace engine

/*
 * Checks primitive meshes from their raw vertex and index data, with no drawing involved. Extents,
 * winding and edge sharing are recomputed from the positions and held against the expected size
 * and the stored normals. A second test covers the id of a copy, the bounding radius of a box and
 * the dropping of a triangle without area.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every primitive is closed (each edge shared by exactly two triangles, except the flat
// plane and quad), wound outward, with normals matching the winding, and fits its stated size.
TEST(MeshTest, PrimitivesAreClosedAndWoundOutward) {
    struct Case {
        PrimitiveType type;
        bool closed;
        Vector3 halfExtent;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, true, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, true, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, true, {0.5f, 1.f, 0.5f}},
        {PrimitiveType::Cylinder, true, {0.5f, 1.f, 0.5f}},
        {PrimitiveType::Cone, true, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Plane, false, {0.5f, 0.f, 0.5f}},
        {PrimitiveType::Quad, false, {0.5f, 0.5f, 0.f}},
    };
    for (const Case& c : cases) {
        const Mesh& m = *GetPrimitiveMesh(c.type);
        SCOPED_TRACE(m.name);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_GT(m.triangleCount(), 0u);
        // The bounds start inside out, so the first vertex replaces both of them.
        Vector3 lo(1e9f), hi(-1e9f);
        for (const Vector3& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_LT(glm::distance(hi, c.halfExtent), 1e-4f);
        EXPECT_LT(glm::distance(lo, -c.halfExtent), 1e-4f);
        // Vertices are duplicated per face, so edges are matched by position.
        auto key = [](const Vector3& p) {
            // Rounding to 1e-4 lets corners computed by different faces compare equal: 0.5 becomes
            // 5000 either way.
            return std::tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                              std::lround(p.z * 1e4f));
        };
        std::map<std::pair<decltype(key(Vector3())), decltype(key(Vector3()))>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    cc = m.positions[m.indices[t + 2]];
            Vector3 n = glm::cross(b - a, cc - a);
            // This must stop the test, because normalizing a zero-length n further down would give
            // NaN.
            ASSERT_GT(glm::length(n), 1e-9f);
            Vector3 centroid = (a + b + cc) / 3.f;
            // A closed shape here surrounds the origin, so an outward normal points the same way
            // as the centroid. The flat shapes pass through the origin, where the dot product
            // would be 0.
            if (c.closed) {
                EXPECT_GT(glm::dot(n, centroid), 0.f) << "triangle " << t / 3 << " faces in";
            }
            // A limit of 0.99 allows about 8 degrees, which leaves room for normals smoothed
            // across a curved side.
            EXPECT_GT(glm::dot(glm::normalize(n), m.normals[m.indices[t]]), 0.99f);
            // A directed edge a->b must be met once as b->a by the neighbour.
            const Vector3 v[3] = {a, b, cc};
            for (int e = 0; e < 3; ++e)
                ++edges[{key(v[e]), key(v[(e + 1) % 3])}];
        }
        if (!c.closed) continue;
        for (auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            auto twin = edges.find({edge.second, edge.first});
            ASSERT_NE(twin, edges.end()) << "an open edge";
            EXPECT_EQ(twin->second, 1);
        }
    }
}

TEST(MeshTest, CopiesGetTheirOwnIdAndBounds) {
    Mesh box = MakeBox({2.f, 1.f, 1.f});
    Mesh copy = box;
    EXPECT_NE(copy.id(), box.id());
    // Half extents of 1, 0.5 and 0.5 give sqrt(1.5), about 1.2247.
    EXPECT_NEAR(box.boundsRadius, std::sqrt(1.f + 0.25f + 0.25f), 1e-5f);
    Mesh flat;
    flat.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});  // degenerate: dropped
    EXPECT_EQ(flat.triangleCount(), 0u);
}

}  // namespace

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Triangles in object space: positions, one normal per position, and indices (three per
// triangle). Low-poly meshes are built flat: each face has its own vertices and its face
// normal. Edit freely, then bump `version` so the renderer uploads it again.
//
// Winding: seen from outside, (b - a) x (c - a) points along the outward normal.
class Mesh {
  public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;
    uint64_t version = 1;

    // A unique id for caches (a copy gets its own).
    uint64_t id() const { return id_; }

    // A flat triangle (its own three vertices and face normal), wound as above.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // A flat quad a b c d in order around its edge, wound as above.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // Same, with the winding chosen so the face points away from `inside` (convex shapes).
    void AddTriangleAround(Vector3 a, Vector3 b, Vector3 c, const Vector3& inside);
    void AddQuadAround(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& inside);

    // A coarser stand-in the shadow pass may draw instead (shared, not owned): a shadow's
    // soft edge hides the difference, and the light's view costs far fewer triangles.
    const Mesh* shadowProxy = nullptr;
    // A coarser stand-in that low quality draws where the mesh covers few pixels (shared, not
    // owned): on a slow device shading vertices costs as much as filling the pixels.
    const Mesh* lowDetail = nullptr;

    // Centre and radius of a sphere around every position (call after editing positions).
    void RecalculateBounds();
    Vector3 boundsCenter{0.f};
    float boundsRadius = 0.f;

    size_t triangleCount() const { return indices.size() / 3; }

  private:
    uint64_t id_;
};

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

// Shared primitive meshes, built once, centred on the origin (the round ones with a coarse
// shadow proxy):
//   Cube 1 x 1 x 1; Sphere diameter 1; Capsule radius 0.5, height 2 along y; Cylinder radius
//   0.5, height 2; Cone base radius 0.5 at y = -0.5, apex at y = 0.5; Plane 1 x 1 in the xz
//   plane facing +y; Quad 1 x 1 in the xy plane facing -z (toward a camera looking along +z).
const Mesh* GetPrimitiveMesh(PrimitiveType type);

// Builders behind the shared meshes, for tuned variants (more segments, other proportions).
Mesh MakeBox(const Vector3& size = Vector3(1.f));
Mesh MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8);
Mesh MakeCapsule(float radius = 0.5f, float height = 2.f, int segments = 12, int capRings = 3);
Mesh MakeCylinder(float radius = 0.5f, float height = 2.f, int segments = 16);
Mesh MakeCone(float radius = 0.5f, float height = 1.f, int segments = 16);
Mesh MakePlane(float width = 1.f, float length = 1.f);
Mesh MakeQuad(float width = 1.f, float height = 1.f);

}  // namespace engine

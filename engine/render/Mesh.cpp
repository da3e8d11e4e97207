#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Atomic, so meshes made on different threads still get different ids; counting starts at 1.
std::atomic<uint64_t> gNextMeshId{1};
constexpr float kPi = 3.14159265358979f;
}  // namespace

Mesh::Mesh() : id_(gNextMeshId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(gNextMeshId++) {}
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      positions(o.positions),
      normals(o.normals),
      indices(o.indices),
      version(o.version),
      boundsCenter(o.boundsCenter),
      boundsRadius(o.boundsRadius),
      id_(gNextMeshId++) {}
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    indices = o.indices;
    boundsCenter = o.boundsCenter;
    boundsRadius = o.boundsRadius;
    ++version;
    return *this;
}

void Mesh::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate (a pole of a sphere): nothing to draw
    n /= len;
    auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c});
    normals.insert(normals.end(), {n, n, n});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    Vector3 n = glm::cross(b - a, c - a);
    // When a, b and c lie on one line the first half has no area, so the normal comes from the
    // other half, a c d. Both halves share this single normal, so the corners should lie in one
    // plane.
    if (glm::length(n) < 1e-12f) n = glm::cross(c - a, d - a);
    float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c, d});
    normals.insert(normals.end(), {n, n, n, n});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddTriangleAround(Vector3 a, Vector3 b, Vector3 c, const Vector3& inside) {
    // Only the sign matters here, so the normal is left unnormalised. A negative dot product means
    // the face looks toward `inside`, and swapping two corners turns it round.
    if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - inside) < 0.f) std::swap(b, c);
    AddTriangle(a, b, c);
}

void Mesh::AddQuadAround(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& inside) {
    Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-12f) n = glm::cross(c - a, d - a);
    // Swapping b and d reverses the order around the edge and keeps a and c opposite each other,
    // so the quad is still split along the same diagonal.
    if (glm::dot(n, (a + b + c + d) / 4.f - inside) < 0.f) std::swap(b, d);
    AddQuad(a, b, c, d);
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsCenter = Vector3(0.f);
        boundsRadius = 0.f;
        return;
    }
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The centre of the bounding box, not of the smallest possible sphere; the radius then reaches
    // the farthest vertex. A unit cube gives centre 0 and a squared radius of 0.75, so about
    // 0.866.
    boundsCenter = (lo + hi) * 0.5f;
    float r2 = 0.f;
    for (const Vector3& p : positions)
        r2 = std::max(r2, glm::dot(p - boundsCenter, p - boundsCenter));
    boundsRadius = std::sqrt(r2);
}

Mesh MakeBox(const Vector3& size) {
    Mesh m("Cube");
    Vector3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
    const Vector3 o(0.f);
    m.AddQuadAround(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), o);  // -z
    m.AddQuadAround(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), o);      // +z
    m.AddQuadAround(P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), P(-1, -1, 1), o);  // -x
    m.AddQuadAround(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), o);      // +x
    m.AddQuadAround(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), o);  // -y
    m.AddQuadAround(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), o);      // +y
    m.RecalculateBounds();
    return m;
}

namespace {
// A ring of `segments` points of radius r at height y.
Vector3 RingPoint(float r, float y, int i, int segments) {
    // i == segments comes back to the first point within float rounding, which is how callers
    // close the ring with i + 1.
    float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vector3(r * std::cos(a), y, r * std::sin(a));
}

// Faces between latitude rings given as (radius, height) pairs, closed at the poles.
void AddLathe(Mesh& m, const std::vector<Vector2>& profile, int segments) {
    // Written as k + 1 < size so that an empty profile does not wrap the unsigned count.
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        Vector2 p0 = profile[k], p1 = profile[k + 1];
        // The inside point sits on the axis at the band's height, so each face points out.
        Vector3 axis(0.f, (p0.y + p1.y) * 0.5f, 0.f);
        for (int i = 0; i < segments; ++i) {
            Vector3 a = RingPoint(p0.x, p0.y, i, segments);
            Vector3 b = RingPoint(p0.x, p0.y, i + 1, segments);
            Vector3 c = RingPoint(p1.x, p1.y, i + 1, segments);
            Vector3 d = RingPoint(p1.x, p1.y, i, segments);
            // A ring of radius zero is a single point, so two of the quad's corners coincide there
            // and the band needs one triangle per segment instead of a quad.
            if (p0.x < 1e-6f)
                m.AddTriangleAround(a, c, d, axis);
            else if (p1.x < 1e-6f)
                m.AddTriangleAround(a, b, c, axis);
            else
                m.AddQuadAround(a, b, c, d, axis);
        }
    }
}

// A fan around the centre. `insideY` only decides the facing: below y the disc faces up, above y
// it faces down.
void AddDisc(Mesh& m, float r, float y, int segments, float insideY) {
    Vector3 centre(0.f, y, 0.f), inside(0.f, insideY, 0.f);
    for (int i = 0; i < segments; ++i)
        m.AddTriangleAround(centre, RingPoint(r, y, i, segments), RingPoint(r, y, i + 1, segments),
                            inside);
}
}  // namespace

Mesh MakeSphere(float radius, int segments, int rings) {
    Mesh m("Sphere");
    std::vector<Vector2> profile;
    for (int k = 0; k <= rings; ++k) {
        float t = kPi * static_cast<float>(k) / static_cast<float>(rings);  // 0 at the bottom
        profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
    }
    // The float sine of pi is not exactly zero, so both poles are set to 0 to make each end a true
    // point.
    profile.front().x = profile.back().x = 0.f;
    AddLathe(m, profile, segments);
    m.RecalculateBounds();
    return m;
}

Mesh MakeCapsule(float radius, float height, int segments, int capRings) {
    Mesh m("Capsule");
    // Half the length of the straight side: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius is clamped to 0, which leaves a sphere of that radius, taller than asked.
    float half = std::max(0.f, height * 0.5f - radius);
    std::vector<Vector2> profile;
    for (int k = 0; k <= capRings; ++k) {
        float t = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
        profile.push_back({radius * std::sin(t), -half - radius * std::cos(t)});
    }
    // The upper cap starts at full radius, where the lower one ended, so the band AddLathe builds
    // between the two loops is the straight side.
    for (int k = 0; k <= capRings; ++k) {
        float t = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
        profile.push_back({radius * std::cos(t), half + radius * std::sin(t)});
    }
    profile.front().x = profile.back().x = 0.f;
    AddLathe(m, profile, segments);
    m.RecalculateBounds();
    return m;
}

Mesh MakeCylinder(float radius, float height, int segments) {
    Mesh m("Cylinder");
    float h = height * 0.5f;
    AddLathe(m, {{radius, -h}, {radius, h}}, segments);
    AddDisc(m, radius, h, segments, 0.f);
    AddDisc(m, radius, -h, segments, 0.f);
    m.RecalculateBounds();
    return m;
}

Mesh MakeCone(float radius, float height, int segments) {
    Mesh m("Cone");
    float h = height * 0.5f;
    AddLathe(m, {{radius, -h}, {0.f, h}}, segments);
    AddDisc(m, radius, -h, segments, 0.f);
    m.RecalculateBounds();
    return m;
}

Mesh MakePlane(float width, float length) {
    Mesh m("Plane");
    float x = width * 0.5f, z = length * 0.5f;
    // The inside point lies below the plane, so its one face is turned toward +y.
    m.AddQuadAround({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, -1, 0});
    m.RecalculateBounds();
    return m;
}

Mesh MakeQuad(float width, float height) {
    Mesh m("Quad");
    float x = width * 0.5f, y = height * 0.5f;
    m.AddQuadAround({-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, 1});
    m.RecalculateBounds();
    return m;
}

// `meshes` is indexed by the enum's value, so its order must match PrimitiveType. The arrays are
// static and never move, so the returned pointers and the links between meshes stay valid.
const Mesh* GetPrimitiveMesh(PrimitiveType type) {
    static const Mesh proxies[] = {MakeSphere(0.5f, 6, 4), MakeCapsule(0.5f, 2.f, 6, 1),
                                   MakeCylinder(0.5f, 2.f, 6), MakeCone(0.5f, 1.f, 6)};
    static const Mesh coarse[] = {MakeSphere(0.5f, 8, 6), MakeCapsule(0.5f, 2.f, 8, 2)};
    static Mesh meshes[] = {MakeBox(),  MakeSphere(), MakeCapsule(), MakeCylinder(),
                            MakeCone(), MakePlane(),  MakeQuad()};
    // Runs once, after the arrays above exist. A default sphere has 168 triangles, its low detail
    // version 80 and its shadow proxy 36. Cube, Plane and Quad keep null links.
    static const bool linked = [] {
        meshes[static_cast<int>(PrimitiveType::Sphere)].lowDetail = &coarse[0];
        meshes[static_cast<int>(PrimitiveType::Capsule)].lowDetail = &coarse[1];
        meshes[static_cast<int>(PrimitiveType::Sphere)].shadowProxy = &proxies[0];
        meshes[static_cast<int>(PrimitiveType::Capsule)].shadowProxy = &proxies[1];
        meshes[static_cast<int>(PrimitiveType::Cylinder)].shadowProxy = &proxies[2];
        meshes[static_cast<int>(PrimitiveType::Cone)].shadowProxy = &proxies[3];
        return true;
    }();
    (void)linked;
    return &meshes[static_cast<int>(type)];
}

}  // namespace engine

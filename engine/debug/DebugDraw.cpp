/*
 * Draws wireframes of colliders, the navigation field's edges and the agents' paths into a render
 * plan, switched by a key. Turning it on joins the plan and turning it off leaves it. AddToPlan
 * gathers the three sources one after another from the current world, and each is cut into
 * straight pieces for Segment, the one place that writes vertices and indices. The field and path
 * steps share points_ as scratch, so each must clear it before filling it.
 */
#include "engine/debug/DebugDraw.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// A sphere costs 3 x 16 = 48 segments and a capsule 2 x 16 + 4 = 36, so raising this multiplies
// the line geometry.
constexpr int kCircleSegments = 16;
// Line half-width per metre of distance to the camera: about one pixel at the default view.
constexpr float kWidthPerMetre = 0.0012f;
// Drawn a hair outside the shape, so a collider that matches its mesh is not hidden in it.
constexpr float kInflate = 1.01f;
}  // namespace

// Runs whether drawing is on or off, so LeavePlan has to accept a caller that already left.
DebugDraw::~DebugDraw() {
    LeavePlan();
}

void DebugDraw::SetEnabled(bool on) {
    enabled_ = on;
    if (on)
        JoinPlan();
    else
        LeavePlan();
}

// World::Frame calls this step right after Input::BeginFrame, so a press takes effect before the
// same frame's Render. World::Redraw has no such step.
void DebugDraw::EarlyUpdate() {
    if (Input::GetKeyDown(kToggleKey)) SetEnabled(!enabled_);
}

void DebugDraw::AddToPlan(PlanBuilder& plan) {
    AddField(plan);
    AddColliders(plan);
    AddPaths(plan);
}

// Builds a flat quad turned towards the camera: side is perpendicular both to the segment and to
// the line of sight at a. Each end is widened by its own distance, so the line looks equally thick
// along its length; 10 m away the half-width is 0.012 m.
void DebugDraw::Segment(PlanBuilder& plan, const Vector3& a, const Vector3& b, const Color& c) {
    const Vector3 eye = plan.cameraPosition();
    Vector3 side = glm::cross(b - a, eye - a);
    float len = glm::length(side);
    // The cross product vanishes when a and b coincide or the camera lies on the segment's line.
    // There is then no side to widen towards, and the division below would give NaN.
    if (len < 1e-8f) return;
    auto& v = plan.lineVertices();
    auto& idx = plan.lineIndices();
    // Taken before the pushes, because indices count from the start of the shared vertex list:
    // with 8 vertices present the triangles are 8, 9, 11 and 8, 11, 10.
    const auto base = static_cast<uint32_t>(v.size());
    const float wa = kWidthPerMetre * glm::length(eye - a),
                wb = kWidthPerMetre * glm::length(eye - b);
    side /= len;
    v.push_back({a - side * wa, c});
    v.push_back({a + side * wa, c});
    v.push_back({b - side * wb, c});
    v.push_back({b + side * wb, c});
    idx.insert(idx.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
}

void DebugDraw::AddColliders(PlanBuilder& plan) {
    World* world = World::current();
    if (!world) return;
    for (GameObject* go : world->objects()) {
        if (!go->activeInHierarchy() || go->destroyed()) continue;
        for (Collider* col : go->GetComponents<Collider>()) {
            if (!col->enabledInWorld()) continue;
            const Color c = col->isTrigger() ? kTriggerColor : kSolidColor;
            const ColliderShape s = col->WorldShape();
            const Matrix4 r = glm::mat4_cast(s.rotation);
            // The columns of the rotation matrix are the shape's own unit axes in world space.
            const Vector3 ax = Vector3(r[0]), ay = Vector3(r[1]), az = Vector3(r[2]);
            auto circle = [&](const Vector3& centre, const Vector3& u, const Vector3& w,
                              float rad) {
                for (int i = 0; i < kCircleSegments; ++i) {
                    float t0 = 2.f * kPi * static_cast<float>(i) / kCircleSegments;
                    float t1 = 2.f * kPi * static_cast<float>(i + 1) / kCircleSegments;
                    Segment(plan, centre + (u * std::cos(t0) + w * std::sin(t0)) * rad,
                            centre + (u * std::cos(t1) + w * std::sin(t1)) * rad, c);
                }
            };
            switch (s.type) {
                case ColliderShape::Type::Box: {
                    // The half diagonal bounds the box in any rotation: half extents 1, 2, 2 give
                    // 3, tested as 3.03.
                    if (!plan.Visible(s.center, glm::length(s.halfExtents) * kInflate)) break;
                    const Vector3 h = s.halfExtents * kInflate;
                    // Bits 0, 1 and 2 of the index choose the sign on x, y and z, so corner 5
                    // (binary 101) is +x, -y, +z.
                    Vector3 corner[8];
                    for (int i = 0; i < 8; ++i)
                        corner[i] = s.center + ax * (i & 1 ? h.x : -h.x) +
                                    ay * (i & 2 ? h.y : -h.y) + az * (i & 4 ? h.z : -h.z);
                    // The twelve edges: corners that differ in exactly one axis bit.
                    for (int i = 0; i < 8; ++i)
                        for (int bit = 1; bit < 8; bit <<= 1)
                            if (!(i & bit)) Segment(plan, corner[i], corner[i | bit], c);
                    break;
                }
                case ColliderShape::Type::Sphere: {
                    const float rad = s.radius * kInflate;
                    if (!plan.Visible(s.center, rad)) break;
                    circle(s.center, ax, ay, rad);
                    circle(s.center, ay, az, rad);
                    circle(s.center, az, ax, rad);
                    break;
                }
                case ColliderShape::Type::Capsule: {
                    const float rad = s.radius * kInflate;
                    if (!plan.Visible(s.center, rad + s.halfSegment)) break;
                    const Vector3 axes[3] = {ax, ay, az};
                    const Vector3 along = axes[s.axis];
                    // The two axes across the capsule, found by wrapping round: axis 1 gives az
                    // and ax. The axis must be 0 to 2.
                    const Vector3 u = axes[(s.axis + 1) % 3], w = axes[(s.axis + 2) % 3];
                    const Vector3 top = s.center + along * s.halfSegment;
                    const Vector3 bottom = s.center - along * s.halfSegment;
                    circle(top, u, w, rad);
                    circle(bottom, u, w, rad);
                    for (const Vector3& d : {u, -u, w, -w})
                        Segment(plan, top + d * rad, bottom + d * rad, c);
                    break;
                }
                case ColliderShape::Type::Mesh: {
                    // The cast relies on only a MeshCollider reporting this type. Vertices go
                    // through the full object matrix, so scale applies too.
                    auto* mesh = static_cast<MeshCollider*>(col);
                    const Matrix4 m = mesh->transform().localToWorldMatrix();
                    const auto& vs = mesh->vertices();
                    const auto& is = mesh->indices();
                    for (size_t i = 0; i + 2 < is.size(); i += 3) {
                        Vector3 p[3];
                        for (int k = 0; k < 3; ++k)
                            p[k] = Vector3(m * Vector4(vs[is[i + k]], 1.f));
                        for (int k = 0; k < 3; ++k)
                            Segment(plan, p[k], p[(k + 1) % 3], c);
                    }
                    break;
                }
            }
        }
    }
}

void DebugDraw::AddField(PlanBuilder& plan) {
    World* world = World::current();
    NavMeshSystem* nav = world ? world->GetSystem<NavMeshSystem>() : nullptr;
    if (!nav) return;
    points_.clear();
    nav->FieldEdges(points_);
    // Lifted off the ground so the field shows over the surface it lies on.
    const Vector3 lift(0.f, 0.05f, 0.f);
    // Points come in pairs, one per edge, hence the step of two.
    for (size_t i = 0; i + 1 < points_.size(); i += 2)
        Segment(plan, points_[i] + lift, points_[i + 1] + lift, kFieldColor);
}

void DebugDraw::AddPaths(PlanBuilder& plan) {
    World* world = World::current();
    NavMeshSystem* nav = world ? world->GetSystem<NavMeshSystem>() : nullptr;
    if (!nav) return;
    const Vector3 lift(0.f, 0.1f, 0.f);
    for (NavAgent* agent : nav->agents()) {
        points_.clear();
        if (!nav->AgentPath(*agent, points_)) continue;
        // Here the points form a chain, so four give three segments. Writing i + 1 < size keeps an
        // empty list from wrapping the unsigned count.
        for (size_t i = 0; i + 1 < points_.size(); ++i)
            Segment(plan, points_[i] + lift, points_[i + 1] + lift, kPathColor);
    }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Quality.h"

namespace engine {

class Camera;

// Per-instance data of an instanced draw: model matrix and colour (the material's colour for
// mesh renderers, the particle's colour over life for particles).
struct InstanceData {
    Matrix4 model;
    Color color;
};

// One instanced draw: every visible instance sharing a mesh and a pass, and a material, or
// for opaque surfaces, a material's look: the instances carry their colours, so opaque
// materials that differ only in colour share one draw.
struct DrawGroup {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // the first of the group's materials: its look
    bool transparent = false;
    float depth = 0.f;  // mean distance along the camera's forward (transparent sort key)
    // The material's near fade where one of the instances may come that close to the eye,
    // else 0: a surface that cannot thin out draws without the per-pixel test, which lets the
    // depth test reject hidden pixels before they are shaded.
    float nearFade = 0.f;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

// One instanced draw of the shadow pass: consecutive opaque groups that cast and share a
// shadow mesh, whatever their materials (depth alone needs no colour).
struct ShadowBatch {
    const Mesh* mesh = nullptr;  // the shadow proxy where the mesh has one
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

// A vertex of the camera-facing line ribbons (world space, unlit).
struct ColorVertex {
    Vector3 position;
    Color color;
};

// Everything one frame draws, built on the CPU without GL so the grouping, culling and
// counting can be tested headless. Opaque groups come first, then transparent groups from
// back to front.
struct FramePlan {
    int width = 0, height = 0;
    Matrix4 view{1.f}, projection{1.f}, viewProjection{1.f};
    Vector3 cameraPosition{0.f};
    Vector3 cameraForward{0.f, 0.f, 1.f};
    bool skyGradient = true;
    Color clearColor{0.f, 0.f, 0.f, 1.f};
    Color skyTop{0.f}, skyHorizon{0.f};
    Vector3 lightDirection{0.f, -1.f, 0.f};  // the way the light travels
    Color lightColor{1.f};
    Color ambient{0.4f};
    Quality quality = Quality::High;

    // Distance haze (see RenderSettings); horizonGround is already lit.
    float hazeStart = 0.f, hazeDistance = 100.f, hazeMax = 0.f;
    Color horizonGround{0.f};

    // The shadow map: on at high quality when the scene gives a shadow box. The light's
    // orthographic view-projection covers the box; the opaque groups whose materials cast
    // draw once more into the map, one draw per shadow mesh.
    bool shadows = false;
    Matrix4 lightViewProjection{1.f};
    float shadowStrength = 0.f;
    std::vector<ShadowBatch> shadowBatches;

    std::vector<InstanceData> instances;
    std::vector<DrawGroup> groups;
    size_t firstTransparentGroup = 0;
    std::vector<ColorVertex> lineVertices;
    std::vector<uint32_t> lineIndices;
    int culledInstances = 0;

    // Draw calls the 3D part of this plan needs: one per group, one per shadow batch, one for
    // all lines, one for the sky gradient.
    int drawCalls() const {
        return static_cast<int>(groups.size()) +
               (shadows ? static_cast<int>(shadowBatches.size()) : 0) +
               (lineIndices.empty() ? 0 : 1) + (skyGradient ? 1 : 0);
    }
    // Unlit surfaces are effects and markers: light passes them.
    bool CastsShadows(const DrawGroup& g) const {
        return shadows && !g.transparent && !g.material->unlit && g.material->castsShadows;
    }
};

// An instance waiting for its group, with its distance along the camera's forward.
struct PlanInstance {
    InstanceData data;
    float depth;
};

// What a PlanSource sees while the plan is built: the camera, a culling test, the instance
// lists of the groups and the line buffers. Only valid inside PlanSource::AddToPlan.
class PlanBuilder {
  public:
    virtual Vector3 cameraPosition() const = 0;
    virtual Vector3 cameraForward() const = 0;
    virtual Quaternion cameraRotation() const = 0;
    // Whether a sphere can be seen; one that cannot is counted as culled.
    virtual bool Visible(const Vector3& centre, float radius) = 0;
    // The instances of the group that draws `mesh` with `material` in its pass; append to it.
    // Opaque materials of the same look share a group.
    virtual std::vector<PlanInstance>& Group(const Mesh* mesh, const Material* material,
                                             bool transparent) = 0;
    // World-space ribbon triangles (unlit, alpha blended): vertices and three indices each.
    virtual std::vector<ColorVertex>& lineVertices() = 0;
    virtual std::vector<uint32_t>& lineIndices() = 0;

  protected:
    ~PlanBuilder() = default;
};

// Fills `plan` from every live MeshRenderer and PlanSource as seen by `camera` on a
// width x height target. Instances outside the view are culled. Reuses the plan's storage,
// so keep one plan across frames.
void BuildFramePlan(const Camera& camera, int width, int height, FramePlan& plan);

// An orthographic view-projection along `lightDirection` that holds the box lo..hi.
Matrix4 FitShadowProjection(const Vector3& lightDirection, const Vector3& lo, const Vector3& hi);

}  // namespace engine

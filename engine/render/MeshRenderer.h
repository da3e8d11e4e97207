#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registry.h"

namespace engine {

// Draws `mesh` with `material` at its object's transform. Both are shared, not owned: point
// them at primitives (GetPrimitiveMesh) and palette materials that outlive the renderer. A
// renderer with either left null draws nothing. Disabled renderers and inactive objects are
// not drawn.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(const Mesh* m, Material* mat) : mesh(m), material(mat) {}

    const Mesh* mesh = nullptr;
    Material* material = nullptr;
    // Multiplies the material's colour for this renderer alone (a brick's own shade), without
    // leaving the material's batch.
    Color tint{1.f};

    // Whitens the renderer for `seconds`, fading out (a figure that is hit).
    void Flash(float seconds);
    // How white it is now, from 0 to 1.
    float flashAmount() const;

    // Every renderer that is enabled and active in hierarchy.
    static const std::vector<MeshRenderer*>& all() { return registry().items(); }

  protected:
    void OnEnable() override { registry().Add(this, registrySlot_); }
    void OnDisable() override { registry().Remove(registrySlot_); }

  private:
    friend class Registry<MeshRenderer>;
    static Registry<MeshRenderer>& registry();
    size_t registrySlot_ = static_cast<size_t>(-1);
    float flashEnd_ = 0.f, flashLength_ = 0.f;
};

}  // namespace engine

#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Registry.h"

namespace engine {

// The scene's directional light: it shines along its transform's forward. The renderer uses
// the first enabled light; with none, surfaces get a default light from above.
class Light : public Component {
  public:
    Color color{1.f, 0.96f, 0.88f, 1.f};
    float intensity = 1.f;

    static Light* main();
    static const std::vector<Light*>& all() { return registry().items(); }

  protected:
    void OnEnable() override { registry().Add(this, registrySlot_); }
    void OnDisable() override { registry().Remove(registrySlot_); }

  private:
    friend class Registry<Light>;
    static Registry<Light>& registry();
    size_t registrySlot_ = static_cast<size_t>(-1);
};

// Scene-wide render settings (reset by a scene that wants its own).
struct RenderSettings {
    static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1.f};
    static void Reset() { ambientLight = Color(0.42f, 0.45f, 0.52f, 1.f); }
};

}  // namespace engine

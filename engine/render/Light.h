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
    // Distance haze: surfaces fade toward the sky's horizon colour from `hazeStart` units from
    // the camera, over about `hazeDistance` more, up to `hazeMax`. The sky below the horizon
    // shows `horizonGround` (lit as flat ground) hazed by `hazeMax`, so ground that ends short
    // of the horizon meets it without a seam. hazeMax 0: no haze, and the sky's horizon colour
    // below the horizon.
    static inline float hazeStart = 0.f, hazeDistance = 100.f, hazeMax = 0.f;
    static inline Color horizonGround{0.f, 0.f, 0.f, 1.f};
    // The box (world space) the light's shadow map covers; an empty box casts no shadows.
    static inline Vector3 shadowMin{0.f}, shadowMax{0.f};
    static inline float shadowStrength = 0.6f;  // the share of sunlight a shadow takes away

    static void Reset() {
        ambientLight = Color(0.42f, 0.45f, 0.52f, 1.f);
        hazeStart = 0.f;
        hazeDistance = 100.f;
        hazeMax = 0.f;
        horizonGround = Color(0.f, 0.f, 0.f, 1.f);
        shadowMin = shadowMax = Vector3(0.f);
        shadowStrength = 0.6f;
    }
};

}  // namespace engine

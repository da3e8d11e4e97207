/*
 * Maps each haptic pattern to a fixed rumble strength and length; a light impact, for example,
 * gives 0.3 for 20 ms.
 */
#include "engine/platform/DeviceHaptics.h"

namespace engine {

Rumble RumbleFor(services::HapticPattern p) {
    using P = services::HapticPattern;
    switch (p) {
        case P::Selection:
            return {0.2f, 15};
        case P::Success:
            return {0.5f, 40};
        case P::Warning:
            return {0.6f, 60};
        case P::Failure:
            return {0.8f, 90};
        case P::LightImpact:
            return {0.3f, 20};
        case P::MediumImpact:
            return {0.55f, 30};
        case P::HeavyImpact:
            return {0.85f, 45};
        case P::RigidImpact:
            return {1.f, 18};
        case P::SoftImpact:
            return {0.35f, 50};
        case P::None:
            return {};
    }
    // Reached only by a value outside the cases above; like None, it gives zero strength for zero
    // milliseconds.
    return {};
}

}  // namespace engine

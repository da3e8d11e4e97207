#pragma once

#include <cstdint>

namespace engine {

// The simulation's tuning. The defaults are the settings every world starts with; a game sets
// its own through PhysicsWorld::SetSettings.
struct PhysicsSettings {
    // Solver passes a step: 10 keeps a pile of loose bricks from creeping or jittering apart;
    // below 8 tall stacks start to sink into each other, above 12 costs more than it settles.
    int solverIterations = 10;
    // The solver stops before its last pass once no pass corrects more than this (squared
    // velocity units); 0 runs every pass.
    float residualThreshold = 0.f;
    // Seconds a dynamic body stays slower than the sleep speeds before it falls asleep.
    float deactivationTime = 1.f;
    // How far ahead, in half-sizes of its bounds, the broadphase stretches a moving body's
    // bounds along its motion: a falling body is looked up again less often. It changes which
    // pairs are looked at, not what touches.
    float broadphasePrediction = 0.f;

    // Layers whose dynamic bodies take the lighter settings below: bodies whose motion no one
    // watches closely (bricks falling through each other to be cleared away).
    uint32_t lightLayers = 0;
    float lightDeactivationTime = 1.f;
    bool lightContinuous = true;  // continuous detection against tunnelling
    // The residual threshold for islands of light bodies alone (their contacts are with each
    // other and the static world only).
    float lightResidualThreshold = 0.f;
    // The implicit gyroscopic term (a tumbling body's precession).
    bool lightGyroscopic = true;

    bool light(int layer) const {
        return layer >= 0 && layer < 32 && ((lightLayers >> layer) & 1u) != 0;
    }
};

}  // namespace engine

#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// Seeded generator shared by the whole game, so that a seed replays a run exactly.
// The sequence depends only on the seed, not on the standard library.
class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();

    static uint64_t NextU64();

    // The generator's whole state, to start a recorded match again from where it began.
    struct State {
        uint64_t seed = 0, s0 = 0, s1 = 0;
        bool operator==(const State&) const = default;
    };
    static State GetState();
    static void SetState(const State& state);

  private:
    static inline uint64_t seed_ = 1;
    static inline uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

}  // namespace engine

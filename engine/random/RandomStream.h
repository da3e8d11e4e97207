#pragma once

#include <cstdint>

namespace engine {

// A generator of one's own, apart from the game's shared Random: a helper that draws from it
// (a bot, a tool) leaves the game's sequence as it would be without the helper, so a run
// replayed without it stays the same run.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 1) : state_(seed) {}

    uint64_t NextU64() {
        // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1], both ends included.
    float value() { return static_cast<float>(NextU64() >> 40) / 16777215.f; }
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }
    // [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span =
            static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
    }

  private:
    uint64_t state_;
};

}  // namespace engine

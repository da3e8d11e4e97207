#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Coins and prices are 32-bit in the save file. Sums are taken in 64 bits and held at the
// limits of an int, so no payout or price rise can wrap around to a negative balance.
inline int SaturatingAdd(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

inline int SaturatingSub(int a, int b) {
    return SaturatingAdd(
        a, b == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -b);
}

}  // namespace game

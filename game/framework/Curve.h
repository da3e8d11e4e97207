#pragma once

#include <utility>
#include <vector>

namespace game {

// A curve through (time, value) keys, straight between keys and flat beyond the first and the
// last. Keys are kept sorted by time.
class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<std::pair<float, float>> keys);
    float Evaluate(float time) const;  // 0 for a curve without keys
    const std::vector<std::pair<float, float>>& keys() const { return keys_; }

  private:
    std::vector<std::pair<float, float>> keys_;
};

}  // namespace game

#include "engine/platform/Json.h"

#include <cmath>
#include <limits>

namespace engine {

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& name) {
    using R = Result<nlohmann::json>;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return R::Fail(name + " is malformed: " + e.what());
    } catch (const std::exception& e) {
        return R::Fail(name + " cannot be read: " + e.what());
    }
}

std::optional<int> JsonToInt(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

std::optional<float> JsonToFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace engine

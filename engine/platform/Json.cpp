/*
 * Reads JSON text and converts its numbers to int and float with range checks. ParseJson scans the
 * raw text for depth before the nlohmann parser sees it, and returns the parser's exceptions as
 * failures. JsonToInt and JsonToFloat then take single values of the result, and JsonExcerpt words
 * a value for a message.
 */
#include "engine/platform/Json.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// The byte where the text first opens more than kMaxJsonDepth arrays and objects (brackets in
// strings do not count), or npos.
size_t TooDeepAt(const std::string& text) {
    // Brackets are counted without being matched: a stray closing one only lowers the count, and
    // the parser rejects it afterwards.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 65th bracket open at once is the one reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& name) {
    using R = Result<nlohmann::json>;
    if (size_t at = TooDeepAt(text); at != std::string::npos)
        return R::Fail(name + " is malformed: nested more than " + std::to_string(kMaxJsonDepth) +
                       " levels deep at byte " + std::to_string(at));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return R::Fail(name + " is malformed: " + e.what());
    } catch (const std::exception& e) {
        return R::Fail(name + " cannot be read: " + e.what());
    }
}

std::string JsonExcerpt(const nlohmann::json& j, size_t limit) {
    // Containers are shown by their kind and size: a whole one could be any length.
    if (j.is_array()) return "a list of " + std::to_string(j.size());
    if (j.is_object()) return "an object of " + std::to_string(j.size()) + " fields";
    // The replace handler substitutes bad UTF-8, where the default one would throw in the middle
    // of making a message.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

std::optional<int> JsonToInt(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        // Large unsigned values need their own test: 18446744073709551615 read as int64_t would
        // come out as -1 and pass the range check.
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
        // 3.0 gives 3 and 3.5 gives nothing. The range is tested before the cast, because casting
        // a double that does not fit an int is undefined.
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
    // 1e300 is a finite double but too large for a float, so it gives nothing; whole numbers are
    // accepted as well.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace engine

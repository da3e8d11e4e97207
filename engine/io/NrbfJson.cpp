/*
 * Converts a parsed record to JSON for people and tools to read. ToJson walks the members in
 * order, and std::visit picks the ToJsonValue overload for the type each one holds; ToJsonText
 * prints the result.
 */
#include "engine/io/NrbfJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/io/NrbfText.h"

namespace engine::nrbf {

namespace {

std::string_view KindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified:
            return "Unspecified";
        case DateTimeKind::Utc:
            return "Utc";
        case DateTimeKind::Local:
            return "Local";
        case DateTimeKind::LocalAmbiguousDst:
            return "LocalAmbiguousDst";
    }
    return "Unknown";
}

// Call only with a NaN or an infinity, which JSON numbers cannot express. NaN is tested first
// because it fails every comparison and would come out as "-Infinity".
nlohmann::json NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

nlohmann::json ToJsonValue(bool v) {
    return v;
}
nlohmann::json ToJsonValue(char16_t v) {
    return text::EncodeChar(v);
}
nlohmann::json ToJsonValue(const Decimal& v) {
    return v.text;
}
nlohmann::json ToJsonValue(double v) {
    return std::isfinite(v) ? nlohmann::json(v) : NonFinite(v);
}
// The shortest text that reads back as the same float, so 0.1f shows as 0.1.
nlohmann::json ToJsonValue(float v) {
    if (!std::isfinite(v)) return NonFinite(v);
    // Fewest digits first; 9 always read back. (printf, not to_chars: the browser build's C++
    // library has no floating-point to_chars.)
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    // Parsed again as a double because the JSON number is stored as one; widening 0.1f directly
    // would print as 0.10000000149011612.
    return std::strtod(buffer, nullptr);
}
nlohmann::json ToJsonValue(TimeSpan v) {
    return v.ticks;
}
nlohmann::json ToJsonValue(DateTime v) {
    return {{"ticks", v.ticks}, {"kind", KindName(v.kind)}};
}
nlohmann::json ToJsonValue(const std::string& v) {
    return v;
}
// Takes the remaining integer types. bool and char16_t are integral too, but their exact
// non-template overloads win, so a Char still becomes text.
template <class T>
requires std::is_integral_v<T> nlohmann::json ToJsonValue(T v) {
    return v;
}

}  // namespace

nlohmann::json ToJson(const ClassRecord& record) {
    nlohmann::json members = nlohmann::json::array();
    for (const Member& member : record.members) {
        members.push_back({
            {"name", member.name},
            {"type", PrimitiveTypeName(member.type())},
            {"value", std::visit([](const auto& v) { return ToJsonValue(v); }, member.value)},
        });
    }
    return {{"class", record.className}, {"library", record.libraryName}, {"members", members}};
}

std::string ToJsonText(const ClassRecord& record, int indent) {
    return ToJson(record).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::nrbf

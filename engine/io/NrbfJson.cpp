#include "engine/io/NrbfJson.h"

#include <charconv>
#include <cmath>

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
    char buffer[32];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    double shortest = v;
    std::from_chars(buffer, end, shortest);
    return shortest;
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

#include "engine/io/NrbfRecord.h"

#include <array>
#include <limits>
#include <unordered_set>

#include "engine/io/NrbfText.h"

namespace engine::nrbf {

namespace {

// Value's alternatives in order, so that a value's index gives its type.
constexpr std::array<PrimitiveType, std::variant_size_v<Value>> kTypeOfIndex = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,   PrimitiveType::String,
};

std::string Quoted(std::string_view name) {
    std::string out = "'";
    out.append(name).push_back('\'');
    return out;
}

std::optional<std::string> ValidateValue(const Member& member) {
    const std::string where = " in member " + Quoted(member.name);
    if (const auto* d = std::get_if<Decimal>(&member.value)) {
        if (!text::IsValidDecimalText(d->text)) return "Decimal text is not a decimal" + where;
    } else if (const auto* c = std::get_if<char16_t>(&member.value)) {
        if (text::IsSurrogate(*c)) return "Char is a lone surrogate half" + where;
    } else if (const auto* t = std::get_if<DateTime>(&member.value)) {
        if (t->ticks < 0 || t->ticks > kMaxDateTimeTicks) return "DateTime out of range" + where;
        if (static_cast<uint8_t>(t->kind) > 3) return "DateTime kind is not 0 to 3" + where;
    } else if (const auto* s = std::get_if<std::string>(&member.value)) {
        if (!text::IsValidUtf8(*s)) return "String is not valid UTF-8" + where;
        if (s->size() > std::numeric_limits<int32_t>::max()) return "String too long" + where;
    }
    return std::nullopt;
}

}  // namespace

std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::String:
            return "String";
    }
    return "unknown";
}

PrimitiveType Member::type() const {
    return kTypeOfIndex[value.index()];
}

ClassRecord& ClassRecord::Add(std::string name, Value value) & {
    members.push_back(Member{std::move(name), std::move(value)});
    return *this;
}

ClassRecord ClassRecord::Add(std::string name, Value value) && {
    Add(std::move(name), std::move(value));
    return std::move(*this);
}

const Member* ClassRecord::Find(std::string_view name) const {
    for (const Member& member : members) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

std::optional<std::string> Validate(const ClassRecord& record) {
    constexpr size_t kMaxLength = std::numeric_limits<int32_t>::max();
    if (record.className.empty()) return "the class name is empty";
    if (!text::IsValidUtf8(record.className) || record.className.size() > kMaxLength) {
        return "the class name is not valid UTF-8";
    }
    if (!text::IsValidUtf8(record.libraryName) || record.libraryName.size() > kMaxLength) {
        return "the library name is not valid UTF-8";
    }
    if (record.members.size() > kMaxLength) return "too many members";
    std::unordered_set<std::string_view> seen;
    for (const Member& member : record.members) {
        if (member.name.empty()) return std::string("a member name is empty");
        if (!text::IsValidUtf8(member.name) || member.name.size() > kMaxLength) {
            return "a member name is not valid UTF-8";
        }
        if (!seen.insert(member.name).second) return "two members are named " + Quoted(member.name);
        if (auto problem = ValidateValue(member)) return problem;
    }
    return std::nullopt;
}

}  // namespace engine::nrbf

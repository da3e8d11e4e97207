#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The type of a member. The numbers are the format's primitive type codes; String members are
// written as string objects rather than inline but keep the code the format gives them.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    String = 18,
};

// The type's name as the format and the JSON view spell it ("Int32", "Boolean", ...).
std::string_view PrimitiveTypeName(PrimitiveType type);

// A decimal number kept as its invariant text ("-12.50"), exactly as it is stored.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// A duration in 100-nanosecond ticks.
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

// A point in time: 100-nanosecond ticks since 0001-01-01 (0 to kMaxDateTimeTicks) and its kind.
struct DateTime {
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    bool operator==(const DateTime&) const = default;
};
inline constexpr int64_t kMaxDateTimeTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

// One alternative per PrimitiveType, in the order of its codes. char16_t is a UTF-16 code unit
// that is not a surrogate half (the format stores it as one UTF-8 character).
using Value =
    std::variant<bool, uint8_t, char16_t, Decimal, double, int16_t, int32_t, int64_t, int8_t, float,
                 TimeSpan, DateTime, uint16_t, uint32_t, uint64_t, std::string>;

struct Member {
    std::string name;
    Value value;

    PrimitiveType type() const;
    bool operator==(const Member&) const = default;
};

// One serialised object of a class with primitive and string members. An empty libraryName
// marks a class of the system library (written without a library record).
struct ClassRecord {
    ClassRecord() = default;
    ClassRecord(std::string className, std::string libraryName)
        : className(std::move(className)), libraryName(std::move(libraryName)) {}

    std::string className;
    std::string libraryName;
    std::vector<Member> members;

    // Appends a member; members keep the order they are added in, which is the order on disk.
    // The value's C++ type picks the member type: 3 is Int32, true Boolean, "text" String.
    ClassRecord& Add(std::string name, Value value) &;
    ClassRecord Add(std::string name, Value value) &&;

    // The member called name, or null. The pointer lives as long as members is not changed.
    const Member* Find(std::string_view name) const;

    // The value of the member called name if it exists and has type T, else nothing.
    template <class T>
    std::optional<T> Get(std::string_view name) const {
        const Member* member = Find(name);
        if (member == nullptr) return std::nullopt;
        if (const T* value = std::get_if<T>(&member->value)) return *value;
        return std::nullopt;
    }
    std::optional<int32_t> GetInt32(std::string_view name) const { return Get<int32_t>(name); }
    std::optional<bool> GetBool(std::string_view name) const { return Get<bool>(name); }

    bool operator==(const ClassRecord&) const = default;
};

// What makes the record unwritable, or nothing if Write can store it: names must be valid
// UTF-8, the class and member names non-empty and the member names distinct; Decimal text must
// be a decimal number in range, a Char no surrogate half, a DateTime within its tick range.
std::optional<std::string> Validate(const ClassRecord& record);

}  // namespace engine::nrbf

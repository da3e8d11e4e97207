#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

// The record and type codes of the stream, shared by the reader and the writer.
namespace engine::nrbf::format {

// std::bit_cast, which the browser build's C++ library does not have yet.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// The name of a record type code, or empty for a code the format does not define.
constexpr std::string_view RecordTypeName(uint8_t code) {
    switch (code) {
        case 0:
            return "SerializedStreamHeader";
        case 1:
            return "ClassWithId";
        case 2:
            return "SystemClassWithMembers";
        case 3:
            return "ClassWithMembers";
        case 4:
            return "SystemClassWithMembersAndTypes";
        case 5:
            return "ClassWithMembersAndTypes";
        case 6:
            return "BinaryObjectString";
        case 7:
            return "BinaryArray";
        case 8:
            return "MemberPrimitiveTyped";
        case 9:
            return "MemberReference";
        case 10:
            return "ObjectNull";
        case 11:
            return "MessageEnd";
        case 12:
            return "BinaryLibrary";
        case 13:
            return "ObjectNullMultiple256";
        case 14:
            return "ObjectNullMultiple";
        case 15:
            return "ArraySinglePrimitive";
        case 16:
            return "ArraySingleObject";
        case 17:
            return "ArraySingleString";
        case 21:
            return "MethodCall";
        case 22:
            return "MethodReturn";
        default:
            return {};
    }
}

// How a member is stored: Primitive members inline, String members as string objects.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

constexpr std::string_view BinaryTypeName(uint8_t code) {
    switch (code) {
        case 0:
            return "Primitive";
        case 1:
            return "String";
        case 2:
            return "Object";
        case 3:
            return "SystemClass";
        case 4:
            return "Class";
        case 5:
            return "ObjectArray";
        case 6:
            return "StringArray";
        case 7:
            return "PrimitiveArray";
        default:
            return {};
    }
}

// The header every stream of one object starts with.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kHeaderId = -1;
inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;
// The id of the one library record the writer emits.
inline constexpr int32_t kLibraryId = 2;

// A length prefix holds at most 31 bits in at most five 7-bit groups.
inline constexpr int kMaxLengthPrefixBytes = 5;

}  // namespace engine::nrbf::format

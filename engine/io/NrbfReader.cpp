/*
 * Turns a byte stream into a ClassRecord or into a message about the first thing wrong with it.
 * Read runs a Parser through header, class record and end record, and each step returns false to
 * stop the chain. All bytes pass through one Cursor, which holds the position and the first error.
 * The class record is read as names, then types, then values; the types step puts an empty value
 * of the right type in each member, and that value later selects the ReadValue overload. Library
 * and object ids are remembered along the way to resolve references and reject repeats.
 */
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <type_traits>
#include <unordered_set>

#include "engine/io/Nrbf.h"
#include "engine/io/NrbfFormat.h"
#include "engine/io/NrbfText.h"

namespace engine::nrbf {

namespace {

using format::BinaryType;
using format::RecordType;

std::string At(size_t offset) {
    return " at byte " + std::to_string(offset);
}

std::string Hex(uint8_t value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value);
    return buffer;
}

// A name from the file, quoted for a message; long names are cut at a character boundary.
std::string Quote(std::string_view name) {
    constexpr size_t kLongest = 60;
    std::string out = "'";
    if (name.size() <= kLongest) {
        out.append(name);
    } else {
        // name[cut] is the first byte dropped. While it is a continuation byte the cut moves back,
        // so a three-byte character at bytes 59 to 61 is dropped whole and 59 bytes remain.
        size_t cut = kLongest;
        while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(name.substr(0, cut)).append("...");
    }
    out.push_back('\'');
    return out;
}

bool IsRecord(uint8_t code, RecordType type) {
    return code == static_cast<uint8_t>(type);
}

// The codes a Primitive member may carry; 4 is unused, Null and String are not inline values.
bool IsInlinePrimitive(uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

// Reads fields of the stream; the first failure is kept and every later read fails with it.
class Cursor {
  public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t pos() const { return pos_; }
    size_t left() const { return bytes_.size() - pos_; }
    size_t size() const { return bytes_.size(); }
    const std::string& error() const { return error_; }

    // Returns false so that a caller can report and leave in one statement. Later messages are
    // ignored because they would only be consequences of the first.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    // Gives the end of the input as the position, since that is where the bytes ran out, not where
    // the field began.
    bool Truncated(std::string_view what) {
        return Fail("truncated" + At(bytes_.size()) + " while reading " + std::string(what));
    }

    bool Byte(uint8_t& out, std::string_view what) {
        if (!error_.empty()) return false;
        if (left() < 1) return Truncated(what);
        out = bytes_[pos_++];
        return true;
    }

    // Little-endian whatever the host order is.
    template <class T>
    bool Int(T& out, std::string_view what) {
        if (!error_.empty()) return false;
        // The full width is checked before anything is consumed, so a failed read leaves the
        // position where it was.
        if (left() < sizeof(T)) return Truncated(what);
        using U = std::make_unsigned_t<T>;
        // Built up in the unsigned type so that shifts never touch a sign bit, then converted at
        // the end. For an int16_t the bytes FE FF give 0xFFFE, which becomes -2.
        U bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            bits = static_cast<U>(bits | (static_cast<U>(bytes_[pos_ + i]) << (8 * i)));
        }
        pos_ += sizeof(T);
        out = static_cast<T>(bits);
        return true;
    }

    // A length in 7-bit groups, lowest first; at most five groups and at most 2^31 - 1.
    bool Length(uint32_t& out, std::string_view what) {
        const size_t start = pos_;
        // Five groups carry 35 bits, so 64 bits are needed to see an excess before narrowing. The
        // bytes AC 02 give 0x2C + (2 << 7) = 300.
        uint64_t value = 0;
        for (int i = 0; i < format::kMaxLengthPrefixBytes; ++i) {
            uint8_t group = 0;
            if (!Byte(group, what)) return false;
            value |= static_cast<uint64_t>(group & 0x7F) << (7 * i);
            if ((group & 0x80) == 0) {
                if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                    return Fail("length prefix" + At(start) + " exceeds 2^31 - 1 while reading " +
                                std::string(what));
                }
                out = static_cast<uint32_t>(value);
                return true;
            }
        }
        // Reached when the fifth group still has its continuation bit set.
        return Fail("length prefix" + At(start) + " is longer than 5 bytes while reading " +
                    std::string(what));
    }

    // A length-prefixed UTF-8 string.
    bool Text(std::string& out, std::string_view what) {
        uint32_t length = 0;
        if (!Length(length, what)) return false;
        const size_t start = pos_;
        // The claimed length is compared with what is left before the string is assigned, so a
        // tiny stream cannot ask for a huge allocation. The message is built here, not by
        // Truncated, to include the length and where the text starts.
        if (left() < length) {
            return Fail("truncated" + At(bytes_.size()) + " while reading " + std::string(what) +
                        " (" + std::to_string(length) + " bytes from byte " +
                        std::to_string(start) + ")");
        }
        out.assign(reinterpret_cast<const char*>(bytes_.data() + start), length);
        pos_ += length;
        if (!text::IsValidUtf8(out)) {
            return Fail("invalid UTF-8" + At(start) + " in " + std::string(what));
        }
        return true;
    }

    // One UTF-8 character of the basic plane that is not a surrogate half.
    bool Char(char16_t& out, std::string_view what) {
        const size_t start = pos_;
        uint8_t lead = 0;
        if (!Byte(lead, what)) return false;
        // The lead byte decides how many bytes follow, which of its bits count, and the smallest
        // code that needs that many bytes. E2 82 AC becomes 2, then 0x82, then 0x20AC.
        size_t extra = 0;
        uint32_t code = 0;
        uint32_t smallest = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, smallest = 0x800;
        } else {
            // Catches a stray continuation byte as well as the lead of a four-byte character,
            // whose code would not fit in one char16_t.
            return Fail("invalid UTF-8 character" + At(start) + " in " + std::string(what));
        }
        for (size_t i = 0; i < extra; ++i) {
            uint8_t next = 0;
            if (!Byte(next, what)) return false;
            if ((next & 0xC0) != 0x80) {
                return Fail("invalid UTF-8 character" + At(start) + " in " + std::string(what));
            }
            code = (code << 6) | (next & 0x3F);
        }
        // A code below the smallest was written with more bytes than it needs: C1 81 decodes to
        // 0x41, which belongs in one byte. The cast loses nothing, as three bytes give at most
        // 0xFFFF.
        if (code < smallest || text::IsSurrogate(static_cast<char16_t>(code))) {
            return Fail("invalid UTF-8 character" + At(start) + " in " + std::string(what));
        }
        out = static_cast<char16_t>(code);
        return true;
    }

  private:
    // A view, not a copy: the caller's bytes must stay alive while the parser runs.
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::string error_;
};

class Parser {
  public:
    explicit Parser(std::span<const uint8_t> bytes) : in_(bytes) {}

    Result<ClassRecord> Run() {
        ClassRecord record;
        // The order is fixed by the stream, and each step relies on the one before. Any step that
        // returns false has left a message in the cursor, so the error below is not empty; the
        // half-filled record is dropped.
        if (Header() && Class(record) && End()) return record;
        return Result<ClassRecord>::Fail(in_.error());
    }

  private:
    bool Header() {
        uint8_t type = 0;
        if (!in_.Byte(type, "the record type")) return false;
        if (!IsRecord(type, RecordType::SerializedStreamHeader)) {
            return Unexpected(type, 0, "the serialization header");
        }
        int32_t headerId = 0;
        int32_t major = 0;
        int32_t minor = 0;
        // Kept for Class, which requires the object it reads to carry this id. Any value is
        // accepted here.
        if (!in_.Int(rootId_, "the root id of the header")) return false;
        // Read only to move past it; its value is not checked.
        if (!in_.Int(headerId, "the header id")) return false;
        const size_t versionAt = in_.pos();
        if (!in_.Int(major, "the major version") || !in_.Int(minor, "the minor version")) {
            return false;
        }
        if (major != format::kMajorVersion || minor != format::kMinorVersion) {
            return in_.Fail("unsupported format version " + std::to_string(major) + "." +
                            std::to_string(minor) + At(versionAt));
        }
        return true;
    }

    // The type of the next record, after any library records in front of it.
    bool NextRecord(uint8_t& type, size_t& at) {
        // Each library record consumes bytes or fails, so the loop ends. On success `at` is the
        // offset of the returned record's type byte, which callers use in their messages.
        for (;;) {
            at = in_.pos();
            if (!in_.Byte(type, "the record type")) return false;
            if (!IsRecord(type, RecordType::BinaryLibrary)) return true;
            if (!Library(at)) return false;
        }
    }

    bool Library(size_t at) {
        int32_t id = 0;
        std::string name;
        if (!in_.Int(id, "the library id") || !in_.Text(name, "the library name")) return false;
        if (name.empty()) return in_.Fail("empty library name in the library record" + At(at));
        // emplace refuses an id that is already present, so a later library cannot silently
        // replace the one a class refers to.
        if (!libraries_.emplace(id, std::move(name)).second) {
            return in_.Fail("library id " + std::to_string(id) + " defined twice" + At(at));
        }
        return true;
    }

    bool Unexpected(uint8_t type, size_t at, std::string_view expected) {
        // Three outcomes, all failures: a code the format does not define, a defined record this
        // reader has no support for, and a known record in the wrong place. Only the last says
        // what was expected.
        const std::string_view name = format::RecordTypeName(type);
        if (name.empty()) {
            return in_.Fail("unknown record type " + Hex(type) + " (" + std::to_string(type) + ")" +
                            At(at));
        }
        const std::string described =
            "record type " + std::to_string(type) + " (" + std::string(name) + ")" + At(at);
        const bool handled = IsRecord(type, RecordType::SerializedStreamHeader) ||
                             IsRecord(type, RecordType::SystemClassWithMembers) ||
                             IsRecord(type, RecordType::ClassWithMembers) ||
                             IsRecord(type, RecordType::SystemClassWithMembersAndTypes) ||
                             IsRecord(type, RecordType::ClassWithMembersAndTypes) ||
                             IsRecord(type, RecordType::BinaryObjectString) ||
                             IsRecord(type, RecordType::MessageEnd);
        if (!handled) return in_.Fail("unsupported " + described);
        return in_.Fail("unexpected " + described + ", expected " + std::string(expected));
    }

    bool Class(ClassRecord& record) {
        uint8_t type = 0;
        size_t at = 0;
        if (!NextRecord(type, at)) return false;
        // These records leave out the member types, and without them the width of the values that
        // follow is unknown. They get their own message because the generic one would not explain
        // that.
        if (IsRecord(type, RecordType::ClassWithMembers) ||
            IsRecord(type, RecordType::SystemClassWithMembers)) {
            return in_.Fail("member types not given: record type " + std::to_string(type) + " (" +
                            std::string(format::RecordTypeName(type)) + ")" + At(at));
        }
        // The two accepted class records differ in one field: a system class has no library id
        // after its types, and its libraryName is left as it was, empty.
        const bool system = IsRecord(type, RecordType::SystemClassWithMembersAndTypes);
        if (!system && !IsRecord(type, RecordType::ClassWithMembersAndTypes)) {
            return Unexpected(type, at, "a class record");
        }

        int32_t objectId = 0;
        if (!in_.Int(objectId, "the object id of the class record")) return false;
        if (objectId != rootId_) {
            return in_.Fail("class record" + At(at) + " has object id " + std::to_string(objectId) +
                            " but the header names root object " + std::to_string(rootId_));
        }
        // Recorded so that a string object later in the stream cannot reuse the class's id.
        objectIds_.insert(objectId);
        if (!in_.Text(record.className, "the class name")) return false;
        if (record.className.empty())
            return in_.Fail("empty class name in the class record" + At(at));

        std::vector<uint8_t> binaryTypes;
        // Names come first because the type errors quote them, and binaryTypes carries the first
        // type list over to the second.
        if (!MemberNames(record) || !MemberTypes(record, binaryTypes)) return false;

        if (!system) {
            const size_t idAt = in_.pos();
            int32_t libraryId = 0;
            if (!in_.Int(libraryId, "the library id of the class record")) return false;
            // Only libraries that came before the class record can be found here, because
            // NextRecord collected them on the way to it.
            const auto library = libraries_.find(libraryId);
            if (library == libraries_.end()) {
                return in_.Fail("library id " + std::to_string(libraryId) + At(idAt) +
                                " names no library record before it");
            }
            record.libraryName = library->second;
        }
        return Values(record);
    }

    bool MemberNames(ClassRecord& record) {
        const size_t countAt = in_.pos();
        int32_t count = 0;
        if (!in_.Int(count, "the member count")) return false;
        if (count < 0) {
            return in_.Fail("negative member count " + std::to_string(count) + At(countAt));
        }
        // Each member takes at least a name length and a type byte; a count the bytes left
        // cannot hold is rejected before anything is allocated for it.
        if (static_cast<uint64_t>(count) * 2 > in_.left()) {
            return in_.Fail("truncated" + At(in_.size()) + ": member count " +
                            std::to_string(count) + At(countAt) + " does not fit in the " +
                            std::to_string(in_.left()) + " bytes left");
        }
        // All members are created at once, so the later passes fill them in place by index and
        // stream order is kept.
        record.members.resize(static_cast<size_t>(count));
        std::unordered_set<std::string> seen;
        for (int32_t i = 0; i < count; ++i) {
            const size_t nameAt = in_.pos();
            std::string& name = record.members[static_cast<size_t>(i)].name;
            if (!in_.Text(name, "the name of member " + std::to_string(i + 1) + " of " +
                                    std::to_string(count))) {
                return false;
            }
            if (name.empty()) return in_.Fail("empty member name" + At(nameAt));
            // Names are compared byte for byte, so two that differ only in case are both accepted.
            if (!seen.insert(name).second) {
                return in_.Fail("second member named " + Quote(name) + At(nameAt));
            }
        }
        return true;
    }

    // The binary type of every member, then the primitive type of each Primitive member.
    bool MemberTypes(ClassRecord& record, std::vector<uint8_t>& binaryTypes) {
        binaryTypes.resize(record.members.size());
        for (size_t i = 0; i < record.members.size(); ++i) {
            const std::string& name = record.members[i].name;
            const size_t typeAt = in_.pos();
            if (!in_.Byte(binaryTypes[i], "the binary type of member " + Quote(name))) {
                return false;
            }
            const uint8_t code = binaryTypes[i];
            if (code == static_cast<uint8_t>(BinaryType::Primitive) ||
                code == static_cast<uint8_t>(BinaryType::String)) {
                continue;
            }
            const std::string_view typeName = format::BinaryTypeName(code);
            if (typeName.empty()) {
                return in_.Fail("unknown binary type " + Hex(code) + " of member " + Quote(name) +
                                At(typeAt));
            }
            return in_.Fail("member " + Quote(name) + " has binary type " + std::to_string(code) +
                            " (" + std::string(typeName) + ")" + At(typeAt) +
                            "; only primitive and string members are supported");
        }
        // String members have no entry in this second list, so they are skipped without reading a
        // byte; reading one would shift every code after it. For Int32, String, Boolean the stream
        // holds three binary types but only two primitive types, for the first and third members.
        for (size_t i = 0; i < record.members.size(); ++i) {
            Member& member = record.members[i];
            if (binaryTypes[i] == static_cast<uint8_t>(BinaryType::String)) {
                member.value = std::string();
                continue;
            }
            const size_t typeAt = in_.pos();
            uint8_t code = 0;
            if (!in_.Byte(code, "the primitive type of member " + Quote(member.name))) {
                return false;
            }
            // Guards the cast below: only codes with an inline value reach Empty. A string must be
            // declared through its binary type instead.
            if (!IsInlinePrimitive(code)) {
                return in_.Fail("invalid primitive type " + std::to_string(code) + " of member " +
                                Quote(member.name) + At(typeAt));
            }
            member.value = Empty(static_cast<PrimitiveType>(code));
        }
        return true;
    }

    // A value of the given type, so that the members know their types before their values.
    static Value Empty(PrimitiveType type) {
        // The exact type of each literal matters, because it selects the alternative the variant
        // holds and so how many bytes are read later. A new primitive type needs a case here and a
        // ReadValue overload.
        switch (type) {
            case PrimitiveType::Boolean:
                return false;
            case PrimitiveType::Byte:
                return uint8_t{0};
            case PrimitiveType::Char:
                return char16_t{0};
            case PrimitiveType::Decimal:
                return Decimal{};
            case PrimitiveType::Double:
                return 0.0;
            case PrimitiveType::Int16:
                return int16_t{0};
            case PrimitiveType::Int32:
                return int32_t{0};
            case PrimitiveType::Int64:
                return int64_t{0};
            case PrimitiveType::SByte:
                return int8_t{0};
            case PrimitiveType::Single:
                return 0.0f;
            case PrimitiveType::TimeSpan:
                return TimeSpan{};
            case PrimitiveType::DateTime:
                return DateTime{};
            case PrimitiveType::UInt16:
                return uint16_t{0};
            case PrimitiveType::UInt32:
                return uint32_t{0};
            case PrimitiveType::UInt64:
                return uint64_t{0};
            case PrimitiveType::String:
                return std::string();
        }
        return false;
    }

    bool Values(ClassRecord& record) {
        for (Member& member : record.members) {
            const std::string what = "the value of member " + Quote(member.name) + " (" +
                                     std::string(PrimitiveTypeName(member.type())) + ")";
            const size_t at = in_.pos();
            // visit hands over a reference to the value already held, so reading replaces its
            // content but not its type. `at` is taken before the read so that a message points at
            // the start of the value.
            const bool ok = std::visit(
                [&](auto& value) { return ReadValue(value, at, what, member.name); }, member.value);
            if (!ok) return false;
        }
        return true;
    }

    bool ReadValue(bool& out, size_t at, const std::string& what, const std::string& name) {
        uint8_t byte = 0;
        if (!in_.Byte(byte, what)) return false;
        // Other bytes are refused rather than taken as true, as they suggest that the reader and
        // the stream disagree on the layout.
        if (byte > 1) {
            return in_.Fail("invalid Boolean value " + std::to_string(byte) + At(at) +
                            " in member " + Quote(name));
        }
        out = byte == 1;
        return true;
    }
    bool ReadValue(char16_t& out, size_t, const std::string& what, const std::string&) {
        return in_.Char(out, what);
    }
    bool ReadValue(Decimal& out, size_t at, const std::string& what, const std::string& name) {
        // A Decimal travels as length-prefixed text and is kept as text, so no digits are lost to
        // a conversion. The check makes sure the text has the form of a number.
        if (!in_.Text(out.text, what)) return false;
        if (!text::IsValidDecimalText(out.text)) {
            return in_.Fail("invalid Decimal text" + At(at) + " in member " + Quote(name));
        }
        return true;
    }
    bool ReadValue(double& out, size_t, const std::string& what, const std::string&) {
        // Read as an integer first so that Int settles the byte order, then the same bits are
        // viewed as a floating-point value. NaN and the infinities are accepted.
        uint64_t bits = 0;
        if (!in_.Int(bits, what)) return false;
        out = format::BitCast<double>(bits);
        return true;
    }
    bool ReadValue(float& out, size_t, const std::string& what, const std::string&) {
        uint32_t bits = 0;
        if (!in_.Int(bits, what)) return false;
        out = format::BitCast<float>(bits);
        return true;
    }
    bool ReadValue(TimeSpan& out, size_t, const std::string& what, const std::string&) {
        return in_.Int(out.ticks, what);
    }
    bool ReadValue(DateTime& out, size_t at, const std::string& what, const std::string& name) {
        uint64_t raw = 0;
        if (!in_.Int(raw, what)) return false;
        // The low 62 bits are the ticks and the top two the kind: 0x4000000000000005 is 5 ticks of
        // kind 1. The mask makes the ticks non-negative, so only the upper limit needs a check,
        // and the shift leaves a kind from 0 to 3.
        const auto ticks = static_cast<int64_t>(raw & ((uint64_t{1} << 62) - 1));
        if (ticks > kMaxDateTimeTicks) {
            return in_.Fail("DateTime ticks " + std::to_string(ticks) + At(at) +
                            " beyond year 9999 in member " + Quote(name));
        }
        out.ticks = ticks;
        out.kind = static_cast<DateTimeKind>(raw >> 62);
        return true;
    }
    bool ReadValue(std::string& out, size_t, const std::string& what, const std::string& name) {
        uint8_t type = 0;
        size_t at = 0;
        // A string is a record of its own, not an inline value, so library records may come before
        // it. A null or a reference to an earlier string is also a different record, and ends in
        // Unexpected.
        if (!NextRecord(type, at)) return false;
        if (!IsRecord(type, RecordType::BinaryObjectString)) {
            return Unexpected(type, at, "a string object for member " + Quote(name));
        }
        const size_t idAt = in_.pos();
        int32_t id = 0;
        if (!in_.Int(id, "the object id of the string of member " + Quote(name))) return false;
        // Ids may come in any order but must be unique across the class and its strings.
        if (!objectIds_.insert(id).second) {
            return in_.Fail("object id " + std::to_string(id) + At(idAt) + " used twice");
        }
        return in_.Text(out, what);
    }
    // Covers the plain integers, with the width taken from the member's type. bool and char16_t
    // also satisfy the constraint, but their non-template overloads are preferred, so their checks
    // still run.
    template <class T>
    requires std::is_integral_v<T>
    bool ReadValue(T& out, size_t, const std::string& what, const std::string&) {
        return in_.Int(out, what);
    }

    bool End() {
        uint8_t type = 0;
        size_t at = 0;
        if (!NextRecord(type, at)) return false;
        if (!IsRecord(type, RecordType::MessageEnd)) return Unexpected(type, at, "the message end");
        // The end record must be the last byte, so a stream with something appended, such as a
        // second object, is refused instead of being partly read.
        if (in_.left() > 0) {
            return in_.Fail("trailing data after the message end" + At(at) + " (" +
                            std::to_string(in_.left()) + " more bytes)");
        }
        return true;
    }

    Cursor in_;
    // Set by Header and compared in Class, so Header has to run first.
    int32_t rootId_ = 0;
    // Library names by id, filled by NextRecord wherever library records appear, even after the
    // class record.
    std::map<int32_t, std::string> libraries_;
    // Ids already taken by the class record and by string objects.
    std::set<int32_t> objectIds_;
};

}  // namespace

Result<ClassRecord> Read(std::span<const uint8_t> bytes) {
    // The parser lives for this one call, so no ids or errors carry over from one stream to the
    // next.
    return Parser(bytes).Run();
}

}  // namespace engine::nrbf

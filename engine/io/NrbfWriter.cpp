/*
 * Serialises one class record into a complete binary stream: header, optional library, class
 * description, member values, end mark. Write decides the order, while Writer only appends to a
 * single growing buffer, so the order of calls is the order of the output and nothing is patched
 * afterwards. Names, types and values are written in separate passes over the members, all in the
 * same order, which is what ties them together.
 */
#include <type_traits>

#include "engine/io/Nrbf.h"
#include "engine/io/NrbfFormat.h"
#include "engine/io/NrbfText.h"

namespace engine::nrbf {

namespace {

using format::BinaryType;
using format::RecordType;

class Writer {
  public:
    void Byte(uint8_t value) { out_.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }

    // Little-endian whatever the host order is.
    template <class T>
    void Int(T value) {
        using U = std::make_unsigned_t<T>;
        // Working on the unsigned form keeps sign bits out of the shift: an int16_t of -2 becomes
        // 0xFFFE and leaves as FE FF.
        auto bits = static_cast<U>(value);
        for (size_t i = 0; i < sizeof(T); ++i) {
            Byte(static_cast<uint8_t>(bits & 0xFF));
            bits = static_cast<U>(bits >> 8);
        }
    }

    // The length in 7-bit groups, lowest first, the high bit marking that another group follows.
    void Text(std::string_view text) {
        // A length of 300 (0x12C) gives AC, then 02. Anything under 128 takes one byte, so empty
        // text is a single zero.
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            Byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    void Inline(const Value& value) {
        std::visit([this](const auto& v) { Primitive(v); }, value);
    }

    std::vector<uint8_t> Take() { return std::move(out_); }

  private:
    void Primitive(bool v) { Byte(v ? 1 : 0); }
    void Primitive(uint8_t v) { Byte(v); }
    void Primitive(int8_t v) { Int(v); }
    // Goes out as bare UTF-8 with no length in front, unlike Text.
    void Primitive(char16_t v) {
        const std::string utf8 = text::EncodeChar(v);
        out_.insert(out_.end(), utf8.begin(), utf8.end());
    }
    void Primitive(const Decimal& v) { Text(v.text); }
    void Primitive(double v) { Int(format::BitCast<uint64_t>(v)); }
    void Primitive(float v) { Int(format::BitCast<uint32_t>(v)); }
    void Primitive(int16_t v) { Int(v); }
    void Primitive(int32_t v) { Int(v); }
    void Primitive(int64_t v) { Int(v); }
    void Primitive(uint16_t v) { Int(v); }
    void Primitive(uint32_t v) { Int(v); }
    void Primitive(uint64_t v) { Int(v); }
    void Primitive(TimeSpan v) { Int(v.ticks); }
    // The kind takes the top two bits, so the ticks must fit in the lower 62 or the two would mix.
    void Primitive(DateTime v) {
        Int(static_cast<uint64_t>(v.ticks) | (static_cast<uint64_t>(v.kind) << 62));
    }
    // Strings are written as objects of their own by the caller.
    void Primitive(const std::string&) {}

    std::vector<uint8_t> out_;
};

}  // namespace

std::vector<uint8_t> Write(const ClassRecord& record) {
    // A rejected record gives an empty vector; an accepted one never does, since the header is
    // written unconditionally.
    if (Validate(record)) return {};
    // This one flag picks the record type and decides whether the library record and the trailing
    // library id appear; the three choices must agree.
    const bool system = record.libraryName.empty();
    Writer w;

    w.Record(RecordType::SerializedStreamHeader);
    w.Int(format::kRootId);
    w.Int(format::kHeaderId);
    w.Int(format::kMajorVersion);
    w.Int(format::kMinorVersion);

    if (!system) {
        w.Record(RecordType::BinaryLibrary);
        w.Int(format::kLibraryId);
        w.Text(record.libraryName);
    }

    w.Record(system ? RecordType::SystemClassWithMembersAndTypes
                    : RecordType::ClassWithMembersAndTypes);
    w.Int(format::kRootId);
    w.Text(record.className);
    w.Int(static_cast<int32_t>(record.members.size()));
    for (const Member& member : record.members)
        w.Text(member.name);
    for (const Member& member : record.members) {
        const bool isString = member.type() == PrimitiveType::String;
        w.Byte(static_cast<uint8_t>(isString ? BinaryType::String : BinaryType::Primitive));
    }
    // Strings are fully described by the previous pass. An int32_t followed by a string gives two
    // bytes there but only one here.
    for (const Member& member : record.members) {
        if (member.type() != PrimitiveType::String) w.Byte(static_cast<uint8_t>(member.type()));
    }
    if (!system) w.Int(format::kLibraryId);

    // Object ids follow the class and its library, which take 1 and 2.
    int32_t nextId = system ? 2 : 3;
    for (const Member& member : record.members) {
        if (const auto* s = std::get_if<std::string>(&member.value)) {
            w.Record(RecordType::BinaryObjectString);
            w.Int(nextId++);
            w.Text(*s);
        } else {
            w.Inline(member.value);
        }
    }

    w.Record(RecordType::MessageEnd);
    return w.Take();
}

}  // namespace engine::nrbf

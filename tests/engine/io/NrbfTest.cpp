/*
 * Checks the binary record stream of engine::nrbf from several sides: Write against bytes laid out
 * by hand, Read against the same bytes, round trips between the two, and the refusals of Validate,
 * Write and Read. Records built by small helper functions feed these checks, and one hand-written
 * stream, SaveDataBytes(), doubles as the base that the malformed-input cases patch at known
 * offsets. Those offsets, the byte positions in expected error messages and the helper record
 * depend on each other, so a change to one member name or value has to be carried through them
 * all. Further tests cover the JSON view, the decimal text rule and seeded random damage.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/io/Nrbf.h"
#include "engine/io/NrbfJson.h"
#include "engine/io/NrbfText.h"

namespace {

using namespace engine::nrbf;
using Bytes = std::vector<uint8_t>;

// Copies the characters alone, with no length prefix and no terminator, so each caller writes the
// prefix byte itself.
Bytes Ascii(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Joins fields so that a stream can be written one field per line. A braced part is a list of byte
// values: {0x08} is the single byte 8, not eight zero bytes.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The order of the Add calls is the order of the names, types and values in the stream. The C++
// type of the argument picks the member type: 7 becomes an Int32, true a Boolean. Any change here
// must be repeated in SaveDataBytes() and the offsets after it.
ClassRecord SaveDataRecord() {
    return ClassRecord{"StandardAssets.SaveData", "Keepfall"}
        .Add("level", 7)
        .Add("coins", 0)
        .Add("firstTutorialShowed", true)
        .Add("secondTutorialShowed", false);
}

// The save record's stream written out from the record layouts of the format.
Bytes SaveDataBytes() {
    return Cat({
        // Stream header: record type 0, root id 1, header id -1, version 1.0.
        {0x00},
        {0x01, 0x00, 0x00, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x01, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00},
        // Library record (12): id 2, name of 8 bytes.
        {0x0C},
        {0x02, 0x00, 0x00, 0x00},
        {0x08},
        Ascii("Keepfall"),
        // Class with members and types (5): object id 1, name of 23 bytes, 4 members.
        {0x05},
        {0x01, 0x00, 0x00, 0x00},
        {0x17},
        Ascii("StandardAssets.SaveData"),
        {0x04, 0x00, 0x00, 0x00},
        // Member names, each with its length.
        {0x05},
        Ascii("level"),
        {0x05},
        Ascii("coins"),
        {0x13},
        Ascii("firstTutorialShowed"),
        {0x14},
        Ascii("secondTutorialShowed"),
        // Binary types: all Primitive; then primitive types Int32, Int32, Boolean, Boolean.
        {0x00, 0x00, 0x00, 0x00},
        {0x08, 0x08, 0x01, 0x01},
        // Library id of the class.
        {0x02, 0x00, 0x00, 0x00},
        // Values: level 7, coins 0, true, false.
        {0x07, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00},
        {0x01},
        {0x00},
        // Message end (11).
        {0x0B},
    });
}

// Offsets in SaveDataBytes(), counted from the layout above.
constexpr size_t kLibraryAt = 17;
// 17 + 14: the library record takes 1 type byte, 4 id bytes, 1 length byte and the 8 bytes of
// "Keepfall".
constexpr size_t kClassAt = 31;
constexpr size_t kClassIdAt = 32;
// A single byte, 0x17, since 23 is below 128. Patches that put a longer prefix here push
// everything after it back, which the positions in their expected messages take into account.
constexpr size_t kClassNameLengthAt = 36;
constexpr size_t kClassNameAt = 37;
// 37 + 23, straight after the class name.
constexpr size_t kMemberCountAt = 60;
// Points at the first letter, not at the length byte before it: 60 + 4 for the count, 1 + 5 for
// "level", then 1 for the length of "coins" gives 71. Errors about the name give the position of
// its length byte, 70.
constexpr size_t kCoinsNameAt = 71;
// 71 + 5 for "coins", then 1 + 19 and 1 + 20 for the two flag names, gives 117. One byte per
// member follows.
constexpr size_t kBinaryTypesAt = 117;
// Four bytes here because all four members are Primitive; a String member would have no byte in
// this list.
constexpr size_t kPrimitiveTypesAt = 121;
constexpr size_t kClassLibraryIdAt = 125;
// 125 + 4 for the library id, then two Int32 values of 4 bytes each. A Boolean takes one byte, so
// the second flag is at 138.
constexpr size_t kFirstFlagAt = 137;
// The last byte of the stream, which is therefore 140 bytes long; errors that speak of byte 140
// mean its end.
constexpr size_t kEndAt = 139;

// A second record of plain Int32 members, with values such as 12345 that need more than one byte.
ClassRecord DataRecord() {
    return ClassRecord{"Data", "Keepfall"}
        .Add("castleLevel", 3)
        .Add("healthLevel", 2)
        .Add("arrowsLevel", 1)
        .Add("castleUpgradePrice", 450)
        .Add("healthUpgradePrice", 300)
        .Add("arrowsUpgradePrice", 150)
        .Add("coins", 12345);
}

// One member for each value type the record can hold, mostly at a limit of its range. It holds no
// NaN, so that two equal copies compare equal with ==, and it must stay valid, since
// InvalidRecordsWriteNothing expects Validate to find no problem in it.
ClassRecord EveryTypeRecord() {
    return ClassRecord{"Keepfall.AllTypes", "Keepfall, Version=1.0.0.0, Culture=neutral"}
        .Add("boolean", true)
        .Add("byte", uint8_t{0xAB})
        .Add("char", u'\u20AC')
        .Add("decimal", Decimal{"-79228162514264337593543950335"})
        .Add("double", -1.0e300)
        .Add("int16", std::numeric_limits<int16_t>::min())
        .Add("int32", std::numeric_limits<int32_t>::min())
        .Add("int64", std::numeric_limits<int64_t>::min())
        .Add("sbyte", int8_t{-128})
        .Add("single", 0.1f)
        .Add("timeSpan", TimeSpan{-864000000000})
        .Add("dateTime", DateTime{kMaxDateTimeTicks, DateTimeKind::Local})
        .Add("uint16", std::numeric_limits<uint16_t>::max())
        .Add("uint32", std::numeric_limits<uint32_t>::max())
        .Add("uint64", std::numeric_limits<uint64_t>::max())
        .Add("string", "caf\u00e9 \u2603")
        .Add("emptyString", "");
}

// The expected bytes don't come from the code under test, so a mistake that Write and Read share
// can't cancel out here as it could in a round trip.
TEST(NrbfWrite, SaveDataMatchesTheFormatByteForByte) {
    EXPECT_EQ(Write(SaveDataRecord()), SaveDataBytes());
}

TEST(NrbfRead, SaveDataFromHandWrittenBytes) {
    const Bytes bytes = SaveDataBytes();
    // Reading the hand-written bytes tests Read without relying on Write.
    const auto read = Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), SaveDataRecord());
    EXPECT_EQ(read->GetInt32("level"), 7);
    // The two flags have different values, so swapped or shifted members would show up.
    EXPECT_EQ(read->GetBool("firstTutorialShowed"), true);
    EXPECT_EQ(read->GetBool("secondTutorialShowed"), false);
}

// A system class has no library record, and its string objects number from 2; a string of 200
// bytes needs a two-byte length prefix (200 = 0x48 | 0x80, then 1).
TEST(NrbfWrite, StringMembersMatchTheFormat) {
    // 200 is the interesting length because it no longer fits the 7 bits that one prefix byte
    // carries: 0xC8 holds the low 7 bits (72) plus the continuation bit, and 0x01 adds 128.
    const std::string text(200, 'x');
    // An empty library name is what makes this a system class. The string comes before the number
    // so that the type lists differ in length: two binary types but one primitive type.
    const ClassRecord record = ClassRecord{"System.Tuple", ""}.Add("note", text).Add("n", 1);
    const Bytes expected = Cat({
        // Stream header.
        {0x00},
        {0x01, 0x00, 0x00, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0x01, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00},
        // System class with members and types (4): object id 1, name, 2 members.
        {0x04},
        {0x01, 0x00, 0x00, 0x00},
        {0x0C},
        Ascii("System.Tuple"),
        {0x02, 0x00, 0x00, 0x00},
        {0x04},
        Ascii("note"),
        {0x01},
        Ascii("n"),
        // Binary types String, Primitive; a primitive type (Int32) for the Primitive one only.
        {0x01, 0x00},
        {0x08},
        // No library id. Values: a string object (6) with object id 2, then the Int32.
        {0x06},
        {0x02, 0x00, 0x00, 0x00},
        {0xC8, 0x01},
        Ascii(text),
        {0x01, 0x00, 0x00, 0x00},
        // Message end.
        {0x0B},
    });
    EXPECT_EQ(Write(record), expected);
    const auto read = Read(expected);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), record);

    // With a library record taking id 2, string objects number from 3. Class "C" of library
    // "L" with members "a" and "b" has its binary types (String) at byte 39 and values at 45.
    const Bytes twoStrings = Write(ClassRecord{"C", "L"}.Add("a", "x").Add("b", "y"));
    // Only the tail from byte 45 is compared: two string objects with ids 3 and 4, as 1 is the
    // class and 2 the library, then the end record.
    const Bytes values = Cat({
        {0x06},
        {0x03, 0x00, 0x00, 0x00},
        {0x01},
        Ascii("x"),
        {0x06},
        {0x04, 0x00, 0x00, 0x00},
        {0x01},
        Ascii("y"),
        {0x0B},
    });
    // Stops the test on a wrong size, because the iterator arithmetic below would otherwise run
    // past the end.
    ASSERT_EQ(twoStrings.size(), 45 + values.size());
    EXPECT_EQ(Bytes(twoStrings.begin() + 39, twoStrings.begin() + 41), Bytes({0x01, 0x01}));
    EXPECT_EQ(Bytes(twoStrings.begin() + 45, twoStrings.end()), values);
}

// The inline form of each primitive type, in a record with one member "v" in class "C" of
// library "L": its primitive type code sits at byte 38 and its value runs from byte 43 to the
// end record.
TEST(NrbfWrite, EachPrimitiveTypeHasItsEncoding) {
    // valueBytes holds the value alone, without its type code or the end record.
    struct Case {
        Value value;
        uint8_t typeCode;
        Bytes valueBytes;
    };
    // Multi-byte numbers are little-endian: 0x01020304 is written 04 03 02 01. A char is written
    // as UTF-8, so it takes one, two or three bytes, and a Decimal is length-prefixed text, which
    // keeps the trailing zero of "-12.50".
    const std::vector<Case> cases = {
        {true, 1, {0x01}},
        {uint8_t{0xAB}, 2, {0xAB}},
        {u'A', 3, {0x41}},
        {u'\u00E9', 3, {0xC3, 0xA9}},
        {u'\u20AC', 3, {0xE2, 0x82, 0xAC}},
        {Decimal{"-12.50"}, 5, Cat({{0x06}, Ascii("-12.50")})},
        {1.5, 6, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F}},
        {int16_t{-2}, 7, {0xFE, 0xFF}},
        {int32_t{0x01020304}, 8, {0x04, 0x03, 0x02, 0x01}},
        {int64_t{0x0102030405060708}, 9, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {int8_t{-1}, 10, {0xFF}},
        {1.5f, 11, {0x00, 0x00, 0xC0, 0x3F}},
        {TimeSpan{-1}, 12, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // Ticks in the low 62 bits, the kind (Utc = 1) in the top two.
        {DateTime{1, DateTimeKind::Utc}, 13, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}},
        {uint16_t{0xBEEF}, 14, {0xEF, 0xBE}},
        {uint32_t{0xDEADBEEF}, 15, {0xEF, 0xBE, 0xAD, 0xDE}},
        {uint64_t{0x8000000000000001}, 16, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        // Names the type in a failure message, as the loop would otherwise not tell which case
        // broke.
        SCOPED_TRACE(std::string(PrimitiveTypeName(static_cast<PrimitiveType>(c.typeCode))));
        const Bytes bytes = Write(ClassRecord{"C", "L"}.Add("v", c.value));
        // Everything before the value takes 43 bytes and the end record 1, so an Int32 gives 43 +
        // 4 + 1 = 48. The size is asserted first because the checks below index into the bytes.
        ASSERT_EQ(bytes.size(), 43 + c.valueBytes.size() + 1);
        EXPECT_EQ(bytes[37], 0x00);  // Primitive
        EXPECT_EQ(bytes[38], c.typeCode);
        EXPECT_EQ(Bytes(bytes.begin() + 43, bytes.end() - 1), c.valueBytes);
        EXPECT_EQ(bytes.back(), 0x0B);
    }
}

TEST(NrbfRoundTrip, SaveRecordsKeepEveryMember) {
    // The record "Empty" has no members, which covers a member count of zero and type lists with
    // nothing in them.
    for (const ClassRecord& record : {SaveDataRecord(), DataRecord(), ClassRecord{"Empty", "L"}}) {
        SCOPED_TRACE(record.className);
        const auto read = Read(Write(record));
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value(), record);
    }
    const auto data = Read(Write(DataRecord()));
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data->GetInt32("coins"), 12345);
    EXPECT_EQ(data->GetInt32("castleUpgradePrice"), 450);
}

TEST(NrbfRoundTrip, EveryPrimitiveTypeAndExtremeValues) {
    const ClassRecord all = EveryTypeRecord();
    // The written bytes are a temporary that is gone after this statement, so the checks that
    // follow rely on the result holding its own data.
    const auto read = Read(Write(all));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), all);

    // Values == cannot compare: NaN payloads, signed zero, subnormals, a long string, each
    // DateTime kind.
    const double nan = std::bit_cast<double>(uint64_t{0x7FF8000000C0FFEE});
    // Together with the Local value in EveryTypeRecord() the three dates here cover the four kinds
    // that fit into the top two bits. The 20000-character string needs a three-byte length prefix.
    const ClassRecord edges =
        ClassRecord{"Edges", "L"}
            .Add("nan", nan)
            .Add("negativeZero", -0.0)
            .Add("subnormal", std::numeric_limits<float>::denorm_min())
            .Add("infinity", -std::numeric_limits<float>::infinity())
            .Add("long", std::string(20000, 'q'))
            .Add("unspecified", DateTime{0, DateTimeKind::Unspecified})
            .Add("utc", DateTime{5, DateTimeKind::Utc})
            .Add("ambiguous", DateTime{kMaxDateTimeTicks, DateTimeKind::LocalAmbiguousDst});
    const Bytes bytes = Write(edges);
    const auto back = Read(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    // Writing the record again and comparing bytes stands in for ==, because a NaN is unequal even
    // to itself.
    EXPECT_EQ(Write(back.value()), bytes);
    EXPECT_EQ(std::bit_cast<uint64_t>(*back->Get<double>("nan")), uint64_t{0x7FF8000000C0FFEE});
    // -0.0 == 0.0 is true, so only the sign bit shows whether the sign was kept.
    EXPECT_TRUE(std::signbit(*back->Get<double>("negativeZero")));
    EXPECT_EQ(back->Get<std::string>("long")->size(), 20000u);
    EXPECT_EQ(back->Get<DateTime>("ambiguous")->kind, DateTimeKind::LocalAmbiguousDst);
}

TEST(NrbfRoundTrip, StringsAtEachLengthPrefixSize) {
    // The length prefix takes one more byte at each power of 128.
    const auto sizeOf = [](size_t n) {
        return Write(ClassRecord{"C", "L"}.Add("s", std::string(n, 'x'))).size();
    };
    // The size of everything but the text, including the one prefix byte that even an empty string
    // has. The sizes below are worked out from it.
    const size_t empty = sizeOf(0);  // a one-byte prefix
    // Lengths on both sides of the steps: 127 is the last that fits 7 bits, and 16384 = 128 * 128
    // is the first that needs three bytes.
    const struct {
        size_t length;
        size_t prefixBytes;
    } cases[] = {{127, 1}, {128, 2}, {16383, 2}, {16384, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        const std::string text(c.length, 'x');
        const Bytes bytes = Write(ClassRecord{"C", "L"}.Add("s", text));
        // The 1 taken off is the prefix byte already counted in empty. For length 128 the stream
        // grows by 128 + 2 - 1 = 129 bytes.
        EXPECT_EQ(bytes.size(), empty + c.length + c.prefixBytes - 1);
        const auto back = Read(bytes);
        ASSERT_TRUE(back.ok()) << back.error();
        // Get gives an empty result for a missing name or another type, so it is checked before it
        // is dereferenced.
        ASSERT_TRUE(back->Get<std::string>("s"));
        EXPECT_EQ(*back->Get<std::string>("s"), text);
    }
}

// A wrong name and a wrong type both give nullopt. No conversion takes place: a Boolean can't be
// read as an Int32, nor an Int32 as a Boolean.
TEST(NrbfRecord, GettersNeedTheNameAndTheType) {
    const ClassRecord record = SaveDataRecord();
    EXPECT_EQ(record.GetInt32("level"), 7);
    EXPECT_EQ(record.GetInt32("missing"), std::nullopt);
    EXPECT_EQ(record.GetInt32("firstTutorialShowed"), std::nullopt);
    EXPECT_EQ(record.GetBool("level"), std::nullopt);
    EXPECT_EQ(record.Find("coins")->type(), PrimitiveType::Int32);
    // A string literal is a pointer, which C++ converts to bool more readily than to std::string.
    // This guards against Add storing the text as the Boolean true.
    EXPECT_EQ(ClassRecord{}.Add("s", "text").Find("s")->type(), PrimitiveType::String);
}

// Records Write refuses: it returns nothing rather than a stream Read would reject.
TEST(NrbfWrite, InvalidRecordsWriteNothing) {
    // problem is a part of the expected message, so the wording around it may change freely.
    struct Case {
        const char* label;
        ClassRecord record;
        const char* problem;
    };
    // Add takes these values without complaint, a second member "a" included; the rules are
    // applied by Validate and Write. "\xC0\x80" is an overlong form of the zero character and
    // "\xED\xA0\x80" an encoded surrogate, both of which UTF-8 forbids. The dates lie one tick
    // outside either end of the range, 0 to kMaxDateTimeTicks.
    const std::vector<Case> cases = {
        {"no class name", ClassRecord{"", "L"}, "the class name is empty"},
        {"bad class name", ClassRecord{"\xC0\x80", "L"}, "class name is not valid UTF-8"},
        {"bad library", ClassRecord{"C", "\xFF"}, "library name is not valid UTF-8"},
        {"no member name", ClassRecord{"C", "L"}.Add("", 1), "a member name is empty"},
        {"twice", ClassRecord{"C", "L"}.Add("a", 1).Add("a", 2), "two members are named 'a'"},
        {"surrogate", ClassRecord{"C", "L"}.Add("c", u'\xD800'), "lone surrogate"},
        {"decimal", ClassRecord{"C", "L"}.Add("d", Decimal{"1e5"}), "Decimal text"},
        {"date", ClassRecord{"C", "L"}.Add("t", DateTime{kMaxDateTimeTicks + 1}), "out of range"},
        {"date before", ClassRecord{"C", "L"}.Add("t", DateTime{-1}), "out of range"},
        {"string", ClassRecord{"C", "L"}.Add("s", "\xED\xA0\x80"), "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto problem = Validate(c.record);
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        // Empty output is how Write signals refusal. It can't be mistaken for a real stream, which
        // has at least a header and an end record.
        EXPECT_TRUE(Write(c.record).empty());
    }
    // The counterpart to the cases above: values at the very limits of their types must still
    // pass.
    EXPECT_EQ(Validate(EveryTypeRecord()), std::nullopt);
}

TEST(NrbfText, DecimalTextMustBeADecimalInRange) {
    // 79228162514264337593543950335 is 2^96 - 1, the largest decimal magnitude, and 28 digits are
    // the most allowed after the point. Leading zeros and "-0" are accepted as well.
    for (const char* good : {"0", "-0", "7", "-12.50", "007", "79228162514264337593543950335",
                             "-7.9228162514264337593543950335", "0.0000000000000000000000000001"}) {
        EXPECT_TRUE(text::IsValidDecimalText(good)) << good;
    }
    // The last two texts are one step past the limits: 2^96 itself, and a 29th digit after the
    // point. The others break the form, which is an optional minus, digits, and a point only with
    // digits on both sides.
    for (const char* bad : {"", "-", "1.", ".5", "1e5", "+1", " 1", "1 ", "1,5", "--1",
                            "79228162514264337593543950336", "0.00000000000000000000000000001"}) {
        EXPECT_FALSE(text::IsValidDecimalText(bad)) << bad;
    }
}

TEST(NrbfRead, EveryTruncationIsReportedWhereTheDataEnds) {
    for (const Bytes& full : {SaveDataBytes(), Write(EveryTypeRecord())}) {
        // n stops one short of the full size, so each prefix lacks at least the end record.
        for (size_t n = 0; n < full.size(); ++n) {
            // The span shows Read only the first n bytes. As these are all valid, the one thing
            // that can go wrong is that the data ends, and the message must give exactly n as the
            // place.
            const auto read = Read(std::span(full).first(n));
            ASSERT_FALSE(read.ok()) << "prefix of " << n << " bytes was accepted";
            EXPECT_NE(read.error().find("truncated at byte " + std::to_string(n)),
                      std::string::npos)
                << read.error();
        }
    }
}

// Replaces replacedLength bytes of the hand-written stream, starting at at. The replacement may be
// shorter or longer, which moves all later bytes: taking out the 14-byte library record brings the
// class's library id from 125 to 111. A replacedLength of 0 only inserts, as the trailing data
// case does.
Bytes Patched(size_t at, Bytes replacement, size_t replacedLength = 1) {
    Bytes bytes = SaveDataBytes();
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + replacedLength));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), replacement.begin(),
                 replacement.end());
    return bytes;
}

// Low byte first, as the stream stores it: 5 gives 05 00 00 00. Going through uint32_t makes the
// shifts plain bit moves for negative values too, so -1 gives four 0xFF bytes.
Bytes Int32Bytes(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// A record with one member "c" of the type of value, with other value bytes. The value starts at
// byte 43, or at 42 for a String member, which has no primitive type byte.
Bytes OneMember(Value value, const Bytes& valueBytes) {
    // Has to be asked before value is moved into the record on the next line.
    const bool isString = std::holds_alternative<std::string>(value);
    Bytes bytes = Write(ClassRecord{"C", "L"}.Add("c", std::move(value)));
    // Cuts off the value that Write produced along with the end record, leaving a correct header,
    // library and class description in front of the bytes under test.
    bytes.resize(isString ? 42 : 43);
    bytes.insert(bytes.end(), valueBytes.begin(), valueBytes.end());
    // The closing end record keeps the stream whole apart from the value, so an error can be put
    // down to the value bytes.
    bytes.push_back(0x0B);
    return bytes;
}

TEST(NrbfRead, MalformedInputIsAnErrorNamingTheFault) {
    // Most expected errors include a byte position, so a case fails if Read notices the fault at
    // another place than intended.
    struct Case {
        const char* label;
        Bytes bytes;
        std::string error;
    };
    // Some faults only show later in the stream. With a count of 3 the fourth name's length byte,
    // 0x14 at 96, is taken for the first binary type; with 5 the first binary type, 0x00 at 117,
    // is taken for an empty name. A length of FF FF FF FF 07 is 2^31 - 1, the largest allowed, and
    // so fails as truncated, while 0F as the last byte exceeds the limit. The date's low 62 bits
    // are 2^62 - 65536 ticks.
    std::vector<Case> cases = {
        {"empty", {}, "truncated at byte 0 while reading the record type"},
        {"unknown record", Patched(0, {0x2A}), "unknown record type 0x2A (42) at byte 0"},
        {"array first", Patched(0, {0x07}), "unsupported record type 7 (BinaryArray) at byte 0"},
        {"version", Patched(9, {0x02}), "unsupported format version 2.0 at byte 9"},
        {"class with members", Patched(kLibraryAt, {0x03}),
         "member types not given: record type 3 (ClassWithMembers) at byte 17"},
        {"system class with members", Patched(kLibraryAt, {0x02}),
         "member types not given: record type 2 (SystemClassWithMembers) at byte 17"},
        {"class by id", Patched(kClassAt, {0x01}),
         "unsupported record type 1 (ClassWithId) at byte 31"},
        {"string as root", Patched(kClassAt, {0x06}),
         "unexpected record type 6 (BinaryObjectString) at byte 31, expected a class record"},
        {"end before object", Patched(kClassAt, {0x0B}, 109),
         "unexpected record type 11 (MessageEnd) at byte 31"},
        {"root id", Patched(kClassIdAt, Int32Bytes(5), 4),
         "has object id 5 but the header names root object 1"},
        {"negative count", Patched(kMemberCountAt, Int32Bytes(-1), 4),
         "negative member count -1 at byte 60"},
        {"huge count", Patched(kMemberCountAt, Int32Bytes(2000000000), 4),
         "truncated at byte 140: member count 2000000000 at byte 60 does not fit"},
        {"count one short", Patched(kMemberCountAt, Int32Bytes(3), 4),
         "unknown binary type 0x14 of member 'level' at byte 96"},
        {"count one over", Patched(kMemberCountAt, Int32Bytes(5), 4),
         "empty member name at byte 117"},
        {"huge string", Patched(kClassNameLengthAt, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "truncated at byte 144 while reading the class name (2147483647 bytes from byte 41)"},
        {"length too big", Patched(kClassNameLengthAt, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
         "length prefix at byte 36 exceeds 2^31 - 1 while reading the class name"},
        {"six byte length", Patched(kClassNameLengthAt, {0x97, 0x80, 0x80, 0x80, 0x80, 0x00}),
         "length prefix at byte 36 is longer than 5 bytes while reading the class name"},
        {"bad utf-8 name", Patched(kClassNameAt, {0xFF}),
         "invalid UTF-8 at byte 37 in the class name"},
        {"twice named", Patched(kCoinsNameAt, Ascii("level"), 5),
         "second member named 'level' at byte 70"},
        {"class member", Patched(kBinaryTypesAt, {0x04}),
         "member 'level' has binary type 4 (Class) at byte 117; only primitive and string"},
        {"unused primitive", Patched(kPrimitiveTypesAt, {0x04}),
         "invalid primitive type 4 of member 'level' at byte 121"},
        {"null primitive", Patched(kPrimitiveTypesAt, {0x11}), "invalid primitive type 17"},
        {"string primitive", Patched(kPrimitiveTypesAt, {0x12}), "invalid primitive type 18"},
        {"library id", Patched(kClassLibraryIdAt, Int32Bytes(7), 4),
         "library id 7 at byte 125 names no library record before it"},
        {"no library", Patched(kLibraryAt, {}, 14),
         "library id 2 at byte 111 names no library record before it"},
        {"library twice", Patched(kLibraryAt, Cat({{0x0C, 2, 0, 0, 0, 1, 'X'}, {0x0C}}), 1),
         "library id 2 defined twice at byte 24"},
        {"empty library", Patched(kLibraryAt + 5, {0x00}, 9),
         "empty library name in the library record at byte 17"},
        {"boolean 2", Patched(kFirstFlagAt, {0x02}),
         "invalid Boolean value 2 at byte 137 in member 'firstTutorialShowed'"},
        {"null for end", Patched(kEndAt, {0x0A}),
         "unsupported record type 10 (ObjectNull) at byte 139"},
        {"second object", Patched(kEndAt, {0x05}),
         "unexpected record type 5 (ClassWithMembersAndTypes) at byte 139, expected the message "
         "end"},
        {"trailing data", Patched(kEndAt + 1, {0x00, 0x00}, 0),
         "trailing data after the message end at byte 139 (2 more bytes)"},
        {"overlong char", OneMember(u'A', {0xC1, 0x81}), "invalid UTF-8 character at byte 43"},
        {"surrogate char", OneMember(u'A', {0xED, 0xA0, 0x80}), "invalid UTF-8 character"},
        {"four-byte char", OneMember(u'A', {0xF0, 0x9F, 0x98, 0x80}), "invalid UTF-8 character"},
        {"continuation char", OneMember(u'A', {0x80}), "invalid UTF-8 character"},
        {"decimal text", OneMember(Decimal{"1"}, Cat({{0x03}, Ascii("1e5")})),
         "invalid Decimal text at byte 43 in member 'c'"},
        {"date ticks", OneMember(DateTime{}, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}),
         "DateTime ticks 4611686018427322368 at byte 43 beyond year 9999"},
        {"string object id", OneMember("s", {0x06, 0x01, 0x00, 0x00, 0x00, 0x01, 's'}),
         "object id 1 at byte 43 used twice"},
        {"null string", OneMember("s", {0x0A}),
         "unsupported record type 10 (ObjectNull) at byte 42"},
    };
    // A long member name is cut short in the message.
    Bytes longName = Write(ClassRecord{"C", "L"}.Add(std::string(100, 'n'), true));
    // The Boolean value of this record: with a one-letter name it would be at byte 43, and the
    // name here is 99 letters longer. A Boolean may only be 0 or 1.
    longName[142] = 0x02;
    cases.push_back(
        {"long name", longName,
         "invalid Boolean value 2 at byte 142 in member '" + std::string(60, 'n') + "...'"});
    // The expected text may be any part of the message. The bytes are read as they are, so each
    // case stands alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = Read(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
    }
}

TEST(NrbfRead, LibraryRecordsMayComeBeforeAnyRecord) {
    // An extra library (id 9) before the string object of a system class.
    ClassRecord record = ClassRecord{"System.Tuple", ""}.Add("s", "hi");
    Bytes bytes = Write(record);
    // Counted from the end: 1 byte for the end record and 8 for the string object, which is 1 type
    // byte, 4 id bytes, 1 length byte and "hi".
    const size_t stringAt = bytes.size() - 1 - 8;
    // No class refers to id 9. Read has to step over the record without counting it as the
    // member's value.
    const Bytes library = Cat({{0x0C, 0x09, 0x00, 0x00, 0x00, 0x03}, Ascii("Lib")});
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(stringAt), library.begin(),
                 library.end());
    const auto read = Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    // The extra library leaves no trace in the record, so writing it back would give a shorter
    // stream than the one read.
    EXPECT_EQ(read.value(), record);
}

TEST(NrbfJson, ShowsClassLibraryAndTypedMembers) {
    // Objects compare without regard to the order of their keys, but "members" is an array, so the
    // order of the members does count.
    const nlohmann::json expected = nlohmann::json::parse(R"({
        "class": "StandardAssets.SaveData",
        "library": "Keepfall",
        "members": [
            {"name": "level", "type": "Int32", "value": 7},
            {"name": "coins", "type": "Int32", "value": 0},
            {"name": "firstTutorialShowed", "type": "Boolean", "value": true},
            {"name": "secondTutorialShowed", "type": "Boolean", "value": false}
        ]})");
    EXPECT_EQ(ToJson(SaveDataRecord()), expected);

    const nlohmann::json other = ToJson(ClassRecord{"C", ""}
                                            .Add("single", 0.1f)
                                            .Add("nan", std::numeric_limits<double>::quiet_NaN())
                                            .Add("char", u'\u20AC')
                                            .Add("decimal", Decimal{"-12.50"})
                                            .Add("when", DateTime{42, DateTimeKind::Utc})
                                            .Add("big", std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ(other["library"], "");
    // Compares the printed text: 0.1f widened to double would print as 0.10000000149011612, so the
    // float has to be shown by its own shortest form.
    EXPECT_EQ(other["members"][0]["value"].dump(), "0.1");
    // JSON has no number for NaN, so it is shown as a string.
    EXPECT_EQ(other["members"][1]["value"], "NaN");
    EXPECT_EQ(other["members"][2]["value"], "\u20AC");
    EXPECT_EQ(other["members"][3]["value"], "-12.50");
    EXPECT_EQ(other["members"][4]["value"], nlohmann::json::parse(R"({"ticks":42,"kind":"Utc"})"));
    // The largest uint64_t is beyond both int64_t and the exact integers of a double; the printed
    // digits show that it passed through neither.
    EXPECT_EQ(other["members"][5]["value"].dump(), "18446744073709551615");

    // Text from a record built in code may hold bytes that are not UTF-8; showing it must not
    // throw.
    const std::string text = ToJsonText(ClassRecord{"C", "L"}.Add("s", "\xFF"), -1);
    EXPECT_NE(text.find("\"members\""), std::string::npos);
}

// Random damage to valid streams: every result is a record that writes back to the bytes it
// reads as, or an error with a message.
TEST(NrbfRead, RandomlyDamagedStreamsNeverMisbehave) {
    const std::vector<Bytes> seeds = {SaveDataBytes(), Write(DataRecord()),
                                      Write(EveryTypeRecord())};
    // A fixed seed: std::mt19937 gives the same numbers everywhere, so a failing iteration can be
    // repeated. Adding or removing a call to random() changes all damage after it.
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int i = 0; i < 6000; ++i) {
        // The three seeds take turns, 2000 rounds each, and each round damages a fresh copy.
        Bytes bytes = seeds[static_cast<size_t>(i) % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        // One to four edits are stacked on the same bytes. The check for empty keeps the modulo
        // below from dividing by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const size_t at = random() % bytes.size();
            switch (random() % 5) {
                case 0:
                    bytes[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    // Flips one bit, which turns a type code or length into a near neighbour
                    // rather than an arbitrary value.
                    bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                    break;
                case 2:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<uint8_t>(random()));
                    break;
                case 3:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 4: {
                    // An extreme 32-bit field, where counts and ids live.
                    const Bytes extreme =
                        Int32Bytes(random() % 2 ? std::numeric_limits<int32_t>::max()
                                                : std::numeric_limits<int32_t>::min());
                    // Near the end only the bytes that exist are overwritten; the stream doesn't
                    // grow.
                    for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                        bytes[at + k] = extreme[k];
                    break;
                }
            }
        }
        const auto read = Read(bytes);
        if (read.ok()) {
            ++accepted;
            const Bytes again = Write(read.value());
            // What Read accepts, Write must accept too. Write returns nothing only for a record
            // Validate objects to, and the message, built only on failure, shows that objection.
            ASSERT_FALSE(again.empty()) << *Validate(read.value());
            const auto reread = Read(again);
            ASSERT_TRUE(reread.ok()) << reread.error();
            // Compared with the first rewrite and not with the damaged input, since Read also
            // accepts streams that Write would lay out differently, such as one with an unused
            // library. Bytes are compared because damage can turn a double into a NaN.
            EXPECT_EQ(Write(reread.value()), again);
        } else {
            EXPECT_FALSE(read.error().empty());
        }
    }
    // Some damage (a changed value) leaves a valid stream; most does not.
    EXPECT_GT(accepted, 0);
    // With the check before it, this shows that the loop went through both branches. Without it, a
    // Read that accepted everything or nothing could pass unnoticed.
    EXPECT_LT(accepted, 6000);
}

}  // namespace

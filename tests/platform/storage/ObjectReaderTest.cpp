/*
 * Checks the binary form of serialised objects from both sides: what ObjectWriter produces,
 * ObjectReader must give back exactly, and damaged bytes must be refused with a message. One test
 * pins the layout byte by byte, and the damage cases rely on that layout to patch a small valid
 * form at fixed offsets. Writer and reader have to agree on the size caps, so values at a cap and
 * just over it are both tried. A seeded random test closes the gaps between the hand-picked cases.
 */
#include "platform/storage/ObjectReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/storage/ObjectWriter.h"
#include "platform/storage/SerialisedObject.h"

using engine::ObjectReader;
using engine::ObjectWriter;
using engine::SerialisedObject;

namespace {

using Bytes = std::vector<std::uint8_t>;
using List = std::vector<std::int32_t>;

// A failed write is reported but does not stop the test; the caller then goes on with empty bytes,
// which the reader refuses for lack of a mark.
Bytes MustWrite(const SerialisedObject& object) {
    std::string error;
    auto bytes = ObjectWriter::Write(object, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(Bytes{});
}

// Gathers the edges of each field kind: integer limits, negative zero, infinity, the smallest
// denormal, empty lists and strings. One field has an empty name, which is allowed, unlike an
// empty type name. Its string is built with an explicit length because it contains a zero byte
// that would otherwise end it.
SerialisedObject EveryKind() {
    SerialisedObject o;
    o.typeName = "Sample.Record";
    o.fields = {
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"negativeZero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"yes", true},
        {"no", false},
        {"empty", List{}},
        {"list", List{13, -4, 0, 26, std::numeric_limits<std::int32_t>::min()}},
        {"", std::string("n\0l \xc3\xa9", 5)},
        {"blank", std::string()},
    };
    return o;
}

TEST(ObjectSerialisation, EveryKindOfFieldComesBackExactlyInOrder) {
    const SerialisedObject original = EveryKind();
    std::string error;
    auto read = ObjectReader::Read(MustWrite(original), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, original);
    // -0.0f equals 0.0f, so the comparison above would not notice a lost sign. Index 2 is
    // "negativeZero" and must follow any reordering in EveryKind.
    EXPECT_TRUE(std::signbit(std::get<float>(read->fields[2].value)));
}

TEST(ObjectSerialisation, FloatsKeepTheirExactBitsIncludingNaNPayloads) {
    SerialisedObject o;
    o.typeName = "F";
    // Two NaNs with different payloads, an ordinary number and the smallest denormal. A NaN is
    // unequal even to itself, so the results are compared as bits rather than as floats.
    for (std::uint32_t bits : {0x7fc00001u, 0xffbfffffu, 0x3f9df3b6u, 0x00000001u})
        o.fields.push_back({"f", std::bit_cast<float>(bits)});
    std::string error;
    auto read = ObjectReader::Read(MustWrite(o), error);
    ASSERT_TRUE(read) << error;
    for (std::size_t i = 0; i < o.fields.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(read->fields[i].value)),
                  std::bit_cast<std::uint32_t>(std::get<float>(o.fields[i].value)));
}

TEST(ObjectSerialisation, ByteFormIsLittleEndianWithTypeNameAndTaggedNamedFields) {
    SerialisedObject o;
    o.typeName = "T";
    // One field of each kind, with values that reveal the byte order: -2 is stored as fe ff ff ff,
    // 0x01020304 as 4 3 2 1, and 1.0f, whose bits are 0x3f800000, as 00 00 80 3f. The byte after
    // each name is the type tag: 1 int, 2 float, 3 bool, 4 list, 5 string.
    o.fields = {{"a", std::int32_t{-2}}, {"b", List{0x01020304}}, {"c", true}, {"d", 1.0f}, {"e", std::string("x")}};
    // One line a field.
    // clang-format off
    const Bytes expected = {
        'P', 'O', 'B', 'J', 1,           // mark, version
        1, 0, 0, 0, 'T',                 // type name
        5, 0, 0, 0,                      // field count
        1, 0, 0, 0, 'a', 1, 0xfe, 0xff, 0xff, 0xff,
        1, 0, 0, 0, 'b', 4, 1, 0, 0, 0, 4, 3, 2, 1,
        1, 0, 0, 0, 'c', 3, 1,
        1, 0, 0, 0, 'd', 2, 0x00, 0x00, 0x80, 0x3f,
        1, 0, 0, 0, 'e', 5, 1, 0, 0, 0, 'x',
    };
    // clang-format on
    EXPECT_EQ(MustWrite(o), expected);
}

TEST(ObjectSerialisation, EveryCutOfAValidFormIsRejected) {
    const Bytes full = MustWrite(EveryKind());
    // Starts at length 0 and stops one byte short of the full form, so cuts fall inside every
    // length, name, tag and value.
    for (std::size_t length = 0; length < full.size(); ++length) {
        std::string error;
        EXPECT_FALSE(ObjectReader::Read(std::span(full.data(), length), error)) << "length " << length;
        EXPECT_FALSE(error.empty()) << "length " << length;
    }
}

// Offsets into the form of Small(): mark 0..3, version 4, type name length 5..8, name 9,
// field count 10..13, field "L": name length 14..17, name 18, tag 19, list count 20..23,
// items 24..31, field "B": name length 32..35, name 36, tag 37, value 38.
SerialisedObject Small() {
    SerialisedObject o;
    o.typeName = "S";
    o.fields = {{"L", List{5, 6}}, {"B", true}};
    return o;
}

// Overwrites four bytes in place, lowest first, without moving the rest: 3 becomes 3 0 0 0. The
// vector must already reach at + 3.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One way to spoil a valid form, with a piece of text that the reader's message must contain.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* expectedInError;
};
// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class ObjectReaderRejects : public ::testing::TestWithParam<Damage> {};

// Counts are judged against the bytes that remain. With the list count set to 5, the items would
// need 20 bytes, but only 15 follow offset 24. A field count of 3 gets further, as the form simply
// ends after its second field.
TEST_P(ObjectReaderRejects, DamagedFormWithAClearErrorAndNoHugeAllocation) {
    Bytes bytes = MustWrite(Small());
    // Guards the fixed offsets: 14 bytes up to the first field, 18 for "L" and 7 for "B". If the
    // layout changes, this fails before a patch lands in the wrong place.
    ASSERT_EQ(bytes.size(), 39u);
    GetParam().apply(bytes);
    std::string error;
    EXPECT_FALSE(ObjectReader::Read(bytes, error));
    EXPECT_NE(error.find(GetParam().expectedInError), std::string::npos) << error;
}

// One line a case.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectReaderRejects,
    ::testing::Values(
        Damage{"OtherFormat", [](Bytes& b) { b = Bytes{'{', '"', 'a', '"', ':', '1', '}'}; }, "no POBJ mark"},
        Damage{"Empty", [](Bytes& b) { b.clear(); }, "no POBJ mark"},
        Damage{"NewerVersion", [](Bytes& b) { b[4] = 2; }, "version 2"},
        Damage{"EmptyTypeName", [](Bytes& b) { PutU32(b, 5, 0); b.erase(b.begin() + 9); }, "empty type name"},
        Damage{"HugeTypeName", [](Bytes& b) { PutU32(b, 5, 0xffffffffu); }, "type name length"},
        Damage{"HugeFieldCount", [](Bytes& b) { PutU32(b, 10, 0xffffffffu); }, "field count"},
        Damage{"FieldCountBeyondTheBytes", [](Bytes& b) { PutU32(b, 10, 3); }, "cut short"},
        Damage{"HugeListLength", [](Bytes& b) { PutU32(b, 20, 0xffffffffu); }, "list length 4294967295"},
        Damage{"ListOneItemTooLong", [](Bytes& b) { PutU32(b, 20, 5); }, "list length 5"},
        Damage{"ListOverTheCap",
               [](Bytes& b) {
                   // One over the cap, 65537.
                   const std::size_t n = SerialisedObject::kMaxListLength + 1;
                   PutU32(b, 20, static_cast<std::uint32_t>(n));
                   // Two items are present already, so n - 2 more are inserted right behind them,
                   // four bytes apiece. The list then really is as long as it claims, and only the
                   // cap can be the reason for refusing it.
                   b.insert(b.begin() + 32, (n - 2) * 4, 0);
               },
               "list length 65537"},
        Damage{"HugeFieldName", [](Bytes& b) { PutU32(b, 32, 0x7fffffffu); }, "field name length"},
        Damage{"TagZero", [](Bytes& b) { b[19] = 0; }, "at byte 19: unknown type tag 0"},
        Damage{"TagBeyondTheKinds", [](Bytes& b) { b[37] = 6; }, "at byte 37: unknown type tag 6"},
        Damage{"BoolNeitherZeroNorOne", [](Bytes& b) { b[38] = 2; }, "bool byte 2"},
        Damage{"TrailingByte", [](Bytes& b) { b.push_back(0); }, "1 bytes after the object"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ObjectSerialisation, WriterRefusesWhatTheReaderWouldReject) {
    struct Case {
        const char* name;
        SerialisedObject object;
    };
    const std::size_t cap = SerialisedObject::kMaxListLength;
    // Used both as a type name and as a field name, since the two share one cap.
    const std::string longName(SerialisedObject::kMaxNameLength + 1, 'n');
    SerialisedObject tooManyFields{"T", {}};
    // The repeated name is no reason to refuse, as the float test writes four fields called "f";
    // only their number is.
    tooManyFields.fields.assign(SerialisedObject::kMaxFields + 1, {"f", false});
    const Case cases[] = {
        {"empty type name", {"", {}}},
        {"long type name", {longName, {}}},
        {"long field name", {"T", {{longName, false}}}},
        {"long list", {"T", {{"l", List(cap + 1, 1)}}}},
        {"long string", {"T", {{"s", std::string(SerialisedObject::kMaxStringLength + 1, 's')}}}},
        {"too many fields", tooManyFields},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ObjectWriter::Write(c.object, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The counterpart to the refusals above: a length equal to the cap is still valid for both writer
// and reader.
TEST(ObjectSerialisation, ListsAndStringsAtTheirCapsStillComeBack) {
    SerialisedObject o{"T",
                       {{"l", List(SerialisedObject::kMaxListLength, -7)},
                        {"s", std::string(SerialisedObject::kMaxStringLength, 's')}}};
    std::string error;
    auto read = ObjectReader::Read(MustWrite(o), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, o);
}

TEST(ObjectSerialisation, RandomBytesNeverCrashAndWhatIsAcceptedWritesBackIdentically) {
    // The fixed seed gives the same sequence on every run, so a round number in a failure message
    // is enough to reproduce it.
    std::mt19937 random(20240611u);
    const Bytes valid = MustWrite(Small());
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes;
        if (round % 2 == 0) {
            // Pure noise, sometimes behind a valid mark so the parser gets past it.
            bytes.resize(random() % 64);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
            // The first five bytes are the mark and the version. Half of the noise rounds get
            // them, as otherwise nearly all noise would be refused at the first check.
            if (round % 4 == 0) bytes.insert(bytes.begin(), valid.begin(), valid.begin() + 5);
        } else {
            // A valid form with a few bytes changed.
            bytes = valid;
            // One to three writes at random places. They may hit the same byte twice or put back
            // the value already there, so some forms stay valid.
            for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        std::string error;
        auto read = ObjectReader::Read(bytes, error);
        if (!read) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        // Holds only if an object has a single byte form. A reader that took 2 for true, say,
        // would fail here because the writer puts out 1.
        EXPECT_EQ(MustWrite(*read), bytes) << "round " << round;
    }
    // Without this the test would also pass if the reader refused everything and the write-back
    // check never ran.
    EXPECT_GT(accepted, 0);
}

}  // namespace

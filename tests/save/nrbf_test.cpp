/*
 * Pins the binary save format of Datos, FechasActividad and Evaluador from both ends: encode has
 * to give fixed bytes, and decode has to give the same record back or refuse the stream and say
 * why. A Datos stream typed in by hand is the reference, so a mistake shared by writer and reader
 * still shows. The refusal tests damage good streams at fixed offsets, or build well-formed ones
 * with wrong members through nrbf::write, and look for a piece of the error text. Offsets and
 * expected sizes depend on the lengths of the class, member and library names.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/save/codec.h"
#include "game/save/nrbf.h"

using namespace cumulo;
using Bytes = std::vector<std::uint8_t>;

namespace {

// ---- building blocks for hand-written streams ---------------------------------

void put(Bytes& b, std::initializer_list<int> v) {
    // Taking ints lets one call mix hex, decimal and character literals without narrowing errors;
    // only the low 8 bits of each are kept.
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
}
// Adds the characters alone, so the caller has to put the length byte in front first.
void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A default Datos file, byte by byte from the file layout.
Bytes handWrittenDefaultDatos() {
    // The number that opens each comment below is the offset of the next byte. The refusal cases
    // index the stream by these numbers, so a byte added or removed here shifts the target of each
    // later index.
    Bytes b;
    // 0: stream header: type 0, root id 1, header id -1, version 1.0
    put(b,
        {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // 17: library: type 12, id 2, name of 70 bytes
    put(b, {0x0C, 0x02, 0x00, 0x00, 0x00, 70});
    putText(b, "Game-Behaviours, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // 93: class with members and types: type 5, object id 1
    put(b, {0x05, 0x01, 0x00, 0x00, 0x00});
    // 98: class name
    put(b, {5, 'D', 'a', 't', 'o', 's'});
    // 104: member count 7
    put(b, {0x07, 0x00, 0x00, 0x00});
    // 108: member names
    put(b, {6, 'r', 'e', 'c', 'o', 'r', 'd'});
    // Each name follows its own length byte. The seven names take 7 + 5 + 8 + 6 + 13 + 14 + 10 =
    // 63 bytes, which leads from offset 108 to 171.
    put(b, {4, 'c', 'o', 'i', 'n'});
    put(b, {7, 'c', 'o', 'r', 'a', 'z', 'o', 'n'});
    put(b, {5, 'p', 'o', 'd', 'e', 'r'});
    put(b, {12, 'p', 'l', 'a', 'y', 'e', 'r', 'S', 'e', 'l', 'e', 'c', 't'});
    put(b, {13, 'p', 'l', 'a', 'y', 'e', 'r', '2', 'U', 'n', 'l', 'o', 'c', 'k'});
    put(b, {9, 'h', 'a', 's', 'J', 'u', 'g', 'a', 'd', 'o'});
    // 171: binary types, all primitive
    put(b, {0, 0, 0, 0, 0, 0, 0});
    // 178: primitive types: five 32-bit integers, two bools
    put(b, {8, 8, 8, 8, 8, 1, 1});
    // 185: library id 2
    put(b, {0x02, 0x00, 0x00, 0x00});
    // 189: record 0, coin 1000, corazon 5, poder 5, playerSelect 1
    put(b, {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x05, 0x00,
            0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    // 209: player2Unlock false, hasJugado false
    put(b, {0x00, 0x00});
    // 211: message end
    put(b, {0x0B});
    return b;
}

// The dates cover both local kinds. The second is 58 days and 7 hours before the first, that is
// 02:30 on 2026-10-25, and is marked as the daylight-saving pass of a repeated hour. The third is
// a tiny tick count, so its high bytes are zero apart from the kind bits.
FechasActividad sampleFechas() {
    return FechasActividad{
        *eng::DateTime::fromLocal(2026, 12, 22, 9, 30, 0),
        eng::DateTime::fromTicks(639284922000000000, eng::DateTime::LocalAmbiguousDst),
        eng::DateTime::fromTicks(12345, eng::DateTime::Local),
    };
}

// The two ends of the 32-bit range and a -1 would expose a lost sign or a dropped byte. Each field
// also differs from its default, so one that decode skipped would be noticed.
const Datos kOddDatos{INT32_MAX, INT32_MIN, -1, 77, 2, true, true};
const Evaluador kOddEvaluador{123456, true, -9, false, false};

// ---- the exact layout ---------------------------------------------------------

TEST(NrbfLayout, DefaultDatosMatchesTheHandWrittenBytes) {
    const Bytes expected = handWrittenDefaultDatos();
    ASSERT_EQ(expected.size(), 212u);  // the table above is complete
    EXPECT_EQ(encode(Datos{}), expected);
}

// Values are stored at fixed width: the 212 bytes of Datos are 189 up to the first value, 5 * 4
// for the integers, 2 for the bools and 1 for the end record.
TEST(NrbfLayout, FileSizesDoNotDependOnValues) {
    EXPECT_EQ(encode(Datos{}).size(), 212u);
    EXPECT_EQ(encode(kOddDatos).size(), 212u);
    EXPECT_EQ(encode(FechasActividad{}).size(), 185u);
    EXPECT_EQ(encode(sampleFechas()).size(), 185u);
    EXPECT_EQ(encode(Evaluador{}).size(), 187u);
    EXPECT_EQ(encode(kOddEvaluador).size(), 187u);
}

TEST(NrbfLayout, FechasStoresRawDatesLittleEndian) {
    const Bytes b = encode(sampleFechas());
    // Values start after header (17), library (76), type, id, name (16), count,
    // names (9+8+15), types (3+3) and the library id.
    const std::size_t values = 17 + 76 + 1 + 4 + 16 + 4 + 32 + 3 + 3 + 4;
    ASSERT_EQ(values + 24 + 1, b.size());
    EXPECT_EQ(b[values - 7], 13);  // first primitive type: date and time
    // 2026-12-22 09:30 local: 639335286000000000 | bit 63
    const std::uint64_t raw = 639335286000000000ull | (1ull << 63);
    // Byte i holds bits 8i to 8i+7. The last one, i = 7, is 0x88: 0x08 from the ticks and 0x80
    // from kind 2, which sits in the top two bits.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[values + i], (raw >> (8 * i)) & 255) << i;
    EXPECT_EQ(b[values + 15] >> 6, 3);  // second date: kind 3 in the top bits
    EXPECT_EQ(b.back(), 0x0B);
}

// ---- round trips --------------------------------------------------------------

TEST(NrbfRoundTrip, EveryFieldOfEveryRecord) {
    Datos d;
    std::string why;
    ASSERT_TRUE(decode(encode(kOddDatos), d, why)) << why;
    EXPECT_EQ(d, kOddDatos);

    Datos plain;
    ASSERT_TRUE(decode(handWrittenDefaultDatos(), plain, why)) << why;
    EXPECT_EQ(plain, Datos{});

    FechasActividad f{eng::DateTime{}, eng::DateTime{}, eng::DateTime{}};
    ASSERT_TRUE(decode(encode(sampleFechas()), f, why)) << why;
    EXPECT_EQ(f, sampleFechas());
    EXPECT_EQ(f.youtube.kind(), 3);
    EXPECT_EQ(f.facebook.kind(), 2);

    Evaluador e;
    ASSERT_TRUE(decode(encode(kOddEvaluador), e, why)) << why;
    EXPECT_EQ(e, kOddEvaluador);
}

TEST(NrbfRoundTrip, DecodingDatesReadsNoClock) {
    // A fresh FechasActividad reads the clock once per field; a decoded one
    // takes every date from the file, so a load moves no clock that ticks.
    const Bytes b = encode(sampleFechas());
    FechasActividad f = sampleFechas();
    // The provider below keeps a reference to this local. It is therefore removed before the first
    // ASSERT, which could return from the test and leave the provider pointing at a dead variable.
    int reads = 0;
    eng::DateTime::setNowProvider([&reads]() -> std::int64_t {
        ++reads;
        return 0;
    });
    std::string why;
    const bool ok = decode(b, f, why);
    eng::DateTime::setNowProvider({});
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(f, sampleFechas());
}

TEST(NrbfRoundTrip, MembersMayComeInAnyOrder) {
    // Same class, members declared and stored in reverse order.
    const auto& cls = classLayoutDatos();
    std::vector<nrbf::MemberLayout> reversed(cls.members.rbegin(), cls.members.rend());
    // The writer pairs values with members by position, so both lists are reversed together. The
    // reader then has to match by name: hasJugado comes first in this stream and record last.
    std::vector<nrbf::Value> values = toValues(kOddDatos);
    std::reverse(values.begin(), values.end());
    const Bytes b = nrbf::write(nrbf::ClassLayout{"Datos", reversed}, values);
    Datos d;
    std::string why;
    ASSERT_TRUE(decode(b, d, why)) << why;
    EXPECT_EQ(d, kOddDatos);
}

TEST(NrbfRoundTrip, AnotherLibraryNameStillLoads) {
    // Only the class name identifies the record.
    Bytes b = handWrittenDefaultDatos();
    // Bytes 22 to 92 are the length byte and the 70 characters of the library name. Four bytes
    // replace these 71, and the library id before them stays 2, so the class still refers to a
    // declared library.
    b.erase(b.begin() + 22, b.begin() + 93);
    b.insert(b.begin() + 22, {3, 'L', 'i', 'b'});
    Datos d;
    // Moves the record away from its defaults, so that the comparison at the end passes only if
    // decode really wrote coin.
    d.coin = 1;
    std::string why;
    ASSERT_TRUE(decode(b, d, why)) << why;
    EXPECT_EQ(d, Datos{});
}

TEST(NrbfRoundTrip, ReaderTellsTheClassOfAnyRecord) {
    const auto r = nrbf::read(encode(Evaluador{}), savedClasses());
    ASSERT_TRUE(r.ok()) << r.error;
    // Compares addresses, not contents: the result has to point at the very layout object that
    // classLayoutEvaluador returns.
    EXPECT_EQ(r.cls, &classLayoutEvaluador());
}

// ---- refusals -----------------------------------------------------------------

struct Refusal {
    const char* name;
    // Gets a good stream to damage in place or replace outright. It is a std::function because
    // some of the cases capture locals of the test.
    std::function<void(Bytes&)> mutate;
    const char* reason;  // a piece of the message
};

TEST(NrbfRefusal, DamagedDatosFiles) {
    // Builds a stream that is sound as a format but describes the wrong members. This reaches the
    // checks that compare members with the record, which single-byte damage would hardly get to.
    const auto writeAs = [](const char* cls, std::vector<nrbf::MemberLayout> members,
                            std::vector<nrbf::Value> values) {
        return nrbf::write(nrbf::ClassLayout{cls, members}, values);
    };
    const auto& layout = classLayoutDatos();
    std::vector<nrbf::MemberLayout> members(layout.members.begin(), layout.members.end());

    // Offsets come from the hand-written table. For instance, 179 is the second primitive type
    // (178 + 1), hence coin, and 183 is the sixth, hence player2Unlock. Setting byte 107, the top
    // byte of the member count 7, to 0x7F gives 0x7F000007 = 2130706439, while 0x80 sets the sign
    // bit.
    const Refusal cases[] = {
        {"another class name", [](Bytes& b) { b[103] = 'z'; }, "class 'Datoz'"},
        {"another record", [](Bytes& b) { b = encode(Evaluador{}); }, "class 'Evaluador'"},
        {"member of another type", [](Bytes& b) { b[179] = 9; }, "'coin' has type 9"},
        {"bool member as integer", [](Bytes& b) { b[183] = 8; }, "'player2Unlock' has type 8"},
        {"non-primitive member", [](Bytes& b) { b[171] = 1; }, "'record' has binary type 1"},
        {"unknown record type", [](Bytes& b) { b[17] = 99; }, "unknown record type 99"},
        {"other class record", [](Bytes& b) { b[93] = 4; }, "record type 4"},
        {"not a stream", [](Bytes& b) { b[0] = 1; }, "record type 1"},
        {"garbage before the end", [](Bytes& b) { b.insert(b.end() - 1, 0x0A); }, "before the end record"},
        {"unknown byte before the end", [](Bytes& b) { b.insert(b.end() - 1, 0xEE); },
         "unknown record type 238"},
        {"no end record", [](Bytes& b) { b.back() = 0x0C; }, "before the end record"},
        {"bytes after the end", [](Bytes& b) { b.push_back(0); }, "after the end record"},
        {"bool holding 2", [](Bytes& b) { b[209] = 2; }, "not a bool"},
        {"format version 2.0", [](Bytes& b) { b[9] = 2; }, "version 2.0"},
        {"class is not the root", [](Bytes& b) { b[94] = 3; }, "not the root"},
        {"undeclared library", [](Bytes& b) { b[185] = 7; }, "library 7"},
        {"huge member count", [](Bytes& b) { b[107] = 0x7F; }, "too soon for the 2130706439 members"},
        {"negative member count", [](Bytes& b) { b[107] = 0x80; }, "negative member count"},
        {"overlong string length",
         [](Bytes& b) {
             // The length is stored seven bits to a byte, with the top bit meaning that more
             // follow. These five bytes carry 35 one-bits, more than a 32-bit length can hold.
             b[22] = 0xFF;
             b[23] = 0xFF;
             b[24] = 0xFF;
             b[25] = 0xFF;
             b[26] = 0x7F;
         },
         "bad string length"},
        {"missing member",
         [&](Bytes& b) {
             auto m = members;
             // Member and value are dropped together, because nrbf::write throws when their counts
             // differ.
             m.pop_back();
             auto v = toValues(Datos{});
             v.pop_back();
             b = writeAs("Datos", m, v);
         },
         "'hasJugado' is missing"},
        {"extra member",
         [&](Bytes& b) {
             auto m = members;
             m.push_back({"extra", nrbf::Primitive::Int32});
             auto v = toValues(Datos{});
             v.push_back(std::int32_t{3});
             b = writeAs("Datos", m, v);
         },
         "no member 'extra'"},
        {"member twice",
         [&](Bytes& b) {
             auto m = members;
             // Puts a second coin in the place of hasJugado, so the count is still 7 and only the
             // repeated name is there to complain about first.
             m.back() = {"coin", nrbf::Primitive::Int32};
             auto v = toValues(Datos{});
             v.back() = std::int32_t{3};
             b = writeAs("Datos", m, v);
         },
         "'coin' appears twice"},
        {"empty file", [](Bytes& b) { b.clear(); }, "truncated"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = handWrittenDefaultDatos();
        c.mutate(b);
        // Starts from a record unlike the one in the stream, so a partial write would show. The
        // case of a bool holding 2 fails at the sixth value, after five good integers, and even
        // those must not reach d.
        Datos d = kOddDatos;
        std::string why;
        EXPECT_FALSE(decode(b, d, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(d, kOddDatos);  // untouched
    }
}

TEST(NrbfRefusal, DatesThatAreNotLocal) {
    // The three 8-byte dates and the end record close the file, so the first date starts at 185 -
    // 24 - 1 = 160.
    const std::size_t firstDate = 185 - 24 - 1;
    struct Case {
        int topByte;
        const char* reason;
    };
    // The top two bits of a date's last byte are its kind: 0x00 gives 0 and 0x40 gives 1, neither
    // of them local. 0xBF gives kind 2, which is accepted, but fills the upper tick bits with ones
    // and so goes past the largest date.
    for (const Case c : {Case{0x00, "kind 0"}, Case{0x40, "kind 1"}, Case{0xBF, "out of range"}}) {
        Bytes b = encode(sampleFechas());
        b[firstDate + 7] = static_cast<std::uint8_t>(c.topByte);
        FechasActividad f = sampleFechas();
        // One tick is a value that the stream does not hold, so any write to this field would be
        // seen.
        f.facebook = eng::DateTime::fromTicks(1, eng::DateTime::Local);
        const FechasActividad before = f;
        std::string why;
        EXPECT_FALSE(decode(b, f, why)) << c.topByte;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(f, before);
    }
}

TEST(NrbfRefusal, EveryTruncationOfEveryRecord) {
    const Bytes files[] = {encode(kOddDatos), encode(sampleFechas()), encode(kOddEvaluador)};
    for (const Bytes& full : files) {
        // Runs from the empty stream to the one that lacks just the end record byte. Each cut must
        // be reported as truncated, not as some other damage.
        for (std::size_t n = 0; n < full.size(); ++n) {
            const Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
            const auto r = nrbf::read(cut, savedClasses());
            ASSERT_FALSE(r.ok()) << "cut at " << n;
            EXPECT_NE(r.error.find("truncated"), std::string::npos) << n << ": " << r.error;
        }
    }
}

TEST(NrbfRefusal, FileTextInMessagesIsMadePrintable) {
    Bytes b = handWrittenDefaultDatos();
    // Offsets 99 and 100 are the first two letters of the class name. The name is then unknown, so
    // the error quotes it, with the line feed written as \x0a and the stray byte as \xc3.
    b[99] = '\n';
    b[100] = 0xC3;
    const auto r = nrbf::read(b, savedClasses());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    EXPECT_NE(r.error.find("\\x0a\\xc3"), std::string::npos) << r.error;
}

TEST(NrbfWriter, RejectsValuesOfTheWrongShape) {
    const auto& cls = classLayoutDatos();
    auto values = toValues(Datos{});
    // The first member is a 32-bit integer, so a bool does not fit. The writer answers with an
    // exception, where the reader returns an error text.
    values[0] = true;
    EXPECT_THROW(nrbf::write(cls, values), std::logic_error);
    values.pop_back();
    EXPECT_THROW(nrbf::write(cls, values), std::logic_error);
}

}  // namespace

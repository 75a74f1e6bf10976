// The byte reader and writer under every format the game keeps: values come
// out little-endian and bounded, and a reader's first fault names the part,
// the place and stays.
#include "engine/bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using eng::ByteFault;
using eng::ByteReader;
using eng::ByteWriter;
using Kind = ByteFault::Kind;

// Unsigned, to serve as a bound for leb128 and lebText. It admits FF FF FF FF 07, which is
// 2147483647, and refuses 80 80 80 80 08, which is one more.
constexpr std::uint32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// One row of the reader table. The reads give back text instead of values, so a single string
// comparison covers reads of different types, their order and what comes out after a fault.
struct ReadCase {
    const char* name;
    Bytes bytes;
    // The reads, each value appended to the text as it came out (one read a
    // statement: the operands of + have no order).
    std::function<std::string(ByteReader&)> reads;
    std::string values;
    Kind fault;
    std::size_t at;       // the fault's place, or the position after the reads
    std::string message;  // empty when the reads succeed
};

// The trailing space is part of the expected texts. std::to_string prints floating-point values
// with six decimals, hence "1.500000 ", and a byte as a number, not as a character.
std::string n(auto v) { return std::to_string(v) + " "; }

TEST(ByteReader, ReadsEachPrimitiveAndStopsAtTheFirstFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Filled from the host's own float, so the bytes are in the reader's order on a little-endian
    // host.
    Bytes nanBytes{0, 0, 0, 0};
    std::memcpy(nanBytes.data(), &nan, 4);
    const ReadCase cases[] = {
        {"integers are little-endian",
         {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0x80},
         [](ByteReader& r) {
             // 34 12 is 0x1234, or 4660; 78 56 34 12 is 0x12345678, or 305419896; four FF bytes
             // are -1. The last eight set the top and bottom bits, a value that only an unsigned
             // 64-bit type can hold. Together they use 2 + 4 + 4 + 8 = 18 bytes.
             std::string s = n(r.le<std::uint16_t>("a"));
             s += n(r.le<std::uint32_t>("b"));
             s += n(r.i32("c"));
             return s + n(r.le<std::uint64_t>("d"));
         },
         "4660 305419896 -1 9223372036854775809 ",
         Kind::None,
         18,
         ""},
        {"a value cut short reads nothing",
         {1, 2, 3},
         [](ByteReader& r) {
             // Four bytes are wanted and three are there. The result is 0 and the position stays
             // at 0, so none of the three is used up.
             std::string s = n(r.le<std::uint32_t>("the count"));
             return s + n(r.pos());
         },
         "0 0 ",
         Kind::Truncated,
         0,
         "the file ends inside the count (at byte 0)"},
        {"after a fault every read gives 0 and moves nothing",
         {7, 1, 2},
         [](ByteReader& r) {
             // 7 is read, then 01 02 as 513, which leaves the position at 3 with nothing left for
             // c. From there on each read gives zero or an empty text, and the later fail() must
             // leave the first fault in place.
             std::string s = n(r.u8("a"));
             s += n(r.le<std::uint16_t>("b"));
             s += n(r.le<std::uint32_t>("c"));
             s += n(r.u8("d"));
             s += n(r.f32("e"));
             s += n(r.leb128("f"));
             s += "'" + r.text(1, "g") + "' ";
             s += n(r.pos());
             r.fail("a later reason");  // does not replace the first
             return s;
         },
         "7 513 0 0 0.000000 0 '' 3 ",
         Kind::Truncated,
         3,
         "the file ends inside c (at byte 3)"},
        {"finite floats",
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF},
         [](ByteReader& r) {
             // 0x3FC00000 is 1.5 as a float, and the eight bytes after it are -1.0 as a double.
             std::string s = n(r.f32("x"));
             return s + n(r.f64("y"));
         },
         "1.500000 -1.000000 ",
         Kind::None,
         12,
         ""},
        {"NaN is refused past its bytes", nanBytes, [](ByteReader& r) { return n(r.f32("the pointer")); },
         "0.000000 ", Kind::NotFinite, 4, "not a finite number in the pointer (at byte 4)"},
        {"infinity is refused",
         {0, 0, 0, 0, 0, 0, 0xF0, 0x7F},
         [](ByteReader& r) { return n(r.f64("the step")); },
         "0.000000 ",
         Kind::NotFinite,
         8,
         "not a finite number in the step (at byte 8)"},
        {"LEB128 numbers, low bits first, longer forms allowed",
         {0x00, 0x7F, 0x80, 0x01, 0xE5, 0x8E, 0x26, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
         [](ByteReader& r) {
             std::string s;
             // Each byte carries seven bits, and its top bit says that another follows. E5 8E 26
             // gives 101 + (14 << 7) + (38 << 14) = 624485, and 80 00 is a longer way to write 0.
             // In five bytes the last one supplies bits 28 to 31, so 0F is the most it may hold
             // for 32 bits.
             for (int i = 0; i < 6; ++i) s += n(r.leb128("v"));
             return s;
         },
         "0 127 128 624485 0 4294967295 ",
         Kind::None,
         14,
         ""},
        {"a fifth byte past 32 bits",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x10},
         [](ByteReader& r) { return n(r.leb128("a delta")); },
         "0 ",
         Kind::TooLarge,
         5,
         "too large a number in a delta (at byte 5)"},
        {"a fifth byte that goes on",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
         [](ByteReader& r) { return n(r.leb128("a delta")); },
         "0 ",
         Kind::TooLarge,
         5,
         "too large a number in a delta (at byte 5)"},
        {"a bound of 31 bits takes its largest value",
         {0xFF, 0xFF, 0xFF, 0xFF, 0x07},
         [](ByteReader& r) { return n(r.leb128("a length", kInt32Max)); },
         "2147483647 ",
         Kind::None,
         5,
         ""},
        {"and refuses one more",
         {0x80, 0x80, 0x80, 0x80, 0x08},
         [](ByteReader& r) { return n(r.leb128("a length", kInt32Max)); },
         "0 ",
         Kind::TooLarge,
         5,
         "too large a number in a length (at byte 5)"},
        {"a small bound is checked on a short number",
         {0x81, 0x01},
         [](ByteReader& r) { return n(r.leb128("a count", 100)); },
         "0 ",
         Kind::TooLarge,
         2,
         "too large a number in a count (at byte 2)"},
        {"a number cut short",
         {0x80, 0x80},
         [](ByteReader& r) { return n(r.leb128("a delta")); },
         "0 ",
         Kind::Truncated,
         2,
         "the file ends inside a delta (at byte 2)"},
        {"texts, plain and with a length",
         {'a', 'b', 3, 'x', 'y', 'z', 0},
         [](ByteReader& r) {
             // The first text takes its length from the caller, the other two from a LEB128 number
             // in front of them. The bars make the empty last text visible.
             std::string s = r.text(2, "t") + "|";
             s += r.lebText("u", 10) + "|";
             return s + r.lebText("v", 10) + "|";
         },
         "ab|xyz||",
         Kind::None,
         7,
         ""},
        {"a length past the bytes",
         {5, 'a', 'b'},
         [](ByteReader& r) {
             // The length 5 is within its bound, but two bytes are left, so 3 are missing. The
             // fault stands at 1, after the length, where the text would begin.
             const std::string t = r.lebText("a name", kInt32Max);
             return "'" + t + "' " + n(r.fault().missing);
         },
         "'' 3 ",
         Kind::Truncated,
         1,
         "the file ends inside a name (at byte 1)"},
        {"a length past its bound",
         {11, 'a'},
         [](ByteReader& r) { return "'" + r.lebText("a name", 10) + "'"; },
         "''",
         Kind::TooLarge,
         1,
         "too large a number in a name (at byte 1)"},
        {"the decoder's own reason, where it stands",
         {1, 2, 3},
         [](ByteReader& r) {
             // fail() records the reader's current position, 1, since one byte has been read. The
             // read of b then gives 0 although two bytes remain.
             r.u8("a");
             r.fail("no such character");
             return n(r.u8("b"));
         },
         "0 ",
         Kind::Refused,
         1,
         "no such character (at byte 1)"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader r(c.bytes);
        // Has to come first: the checks below look at the state that the reads leave behind.
        EXPECT_EQ(c.reads(r), c.values);
        EXPECT_EQ(r.ok(), c.fault == Kind::None);
        EXPECT_EQ(r.fault().kind, c.fault);
        EXPECT_EQ(r.fault().message(), c.message);
        // Where a fault stands depends on the case. A fixed-size value cut short reports its own
        // start, a LEB128 number cut short the place of the missing byte, and a number that is too
        // large or not finite the place after its bytes.
        EXPECT_EQ(c.fault == Kind::None ? r.pos() : r.fault().at, c.at);
        // Holds after faults too: a refused or truncated read must not carry the position past the
        // end.
        EXPECT_LE(r.pos(), c.bytes.size());
    }
}

// One row of the writer table; bytes is the complete output, so a stray extra byte fails as well.
struct WriteCase {
    const char* name;
    std::function<void(ByteWriter&)> write;
    Bytes bytes;
};

TEST(ByteWriter, WritesEachPrimitiveLittleEndian) {
    const WriteCase cases[] = {
        {"integers",
         [](ByteWriter& w) {
             // The signed -2 comes out in two's complement as FE FF FF FF, low byte first.
             w.u8(0xAB);
             w.le<std::uint16_t>(0x1234);
             w.i32(-2);
             w.le<std::uint64_t>(0x8000000000000001ull);
         },
         {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0x80}},
        {"floats keep their bits",
         [](ByteWriter& w) {
             w.f32(1.5f);
             // Negative zero equals positive zero when compared as a number, so it is the byte
             // comparison that shows the sign bit, the final 0x80, was kept.
             w.f64(-0.0);
         },
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {"LEB128 in the shortest form",
         [](ByteWriter& w) {
             // The reader takes longer forms, but the writer must give the shortest: 1, 1, 2, 3
             // and 5 bytes for these values.
             for (std::uint32_t v : {0u, 127u, 128u, 624485u, 0xFFFFFFFFu}) w.leb128(v);
         },
         {0x00, 0x7F, 0x80, 0x01, 0xE5, 0x8E, 0x26, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"texts, plain and with a length",
         [](ByteWriter& w) {
             // text() writes the characters alone. lebText() puts the length in front, so an empty
             // text still takes one byte, 0.
             w.text("ab");
             w.lebText("");
             w.lebText("xyz");
         },
         {'a', 'b', 0, 3, 'x', 'y', 'z'}},
        {"a length of two bytes", [](ByteWriter& w) { w.lebText(std::string(200, 'q')); },
         [] {
             // 200 is 128 + 72. The low seven bits, 72, with the continuation bit give C8, and the
             // rest gives 01.
             Bytes b{0xC8, 0x01};
             b.insert(b.end(), 200, 'q');
             return b;
         }()},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter w;
        c.write(w);
        // Asked before take(), so the check does not depend on what take() leaves in the writer.
        EXPECT_EQ(w.size(), c.bytes.size());
        EXPECT_EQ(w.take(), c.bytes);
    }
}

TEST(ByteWriter, TheReaderReadsBackEveryLengthOfLeb128) {
    // Each edge where the encoding takes one byte more.
    for (std::uint32_t v :
         {0u, 127u, 128u, 16383u, 16384u, 2097151u, 2097152u, 268435455u, 268435456u, 0xFFFFFFFFu}) {
        ByteWriter w;
        w.leb128(v);
        // Kept in a named variable so that the bytes outlive the reader built on them.
        const Bytes b = w.take();
        ByteReader r(b);
        EXPECT_EQ(r.leb128("v"), v);
        // atEnd() shows that the reader used exactly the bytes the writer made; the right value
        // alone would not reveal a leftover byte.
        EXPECT_TRUE(r.ok() && r.atEnd()) << v << ": " << r.fault().message();
    }
}

}  // namespace

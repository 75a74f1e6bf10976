#pragma once
// Little-endian binary files: one reader and one writer for every format the
// game keeps (saves, replays), so each primitive is decoded one way with one
// set of bounds checks.
//
// The reader never reads past its bytes. Its first fault sticks: every read
// after it does nothing and gives 0 (or empty text), so a decoder can read a
// whole header and look once, or stop at the first fault, as suits it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// The first thing wrong with what was read, and where.
struct ByteFault {
    enum class Kind : std::uint8_t {
        None,
        Truncated,  // the bytes end inside the part being read
        NotFinite,  // a float that is NaN or infinite
        TooLarge,   // a LEB128 number above its bound or longer than 5 bytes
        Refused,    // the decoder's own reason, given to fail()
    };
    Kind kind = Kind::None;
    // The reader's position when the fault was found: where the bytes ran out,
    // or just past the value that was wrong.
    std::size_t at = 0;
    std::size_t missing = 0;  // Truncated: bytes short
    std::string what;         // the part being read, or the reason (Refused)

    // One line, e.g. "the file ends inside the seed (at byte 16)".
    std::string message() const;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return b_.size(); }
    std::size_t left() const { return b_.size() - pos_; }
    bool atEnd() const { return pos_ == b_.size(); }

    bool ok() const { return fault_.kind == ByteFault::Kind::None; }
    const ByteFault& fault() const { return fault_; }

    // Records the decoder's own reason at the current position, unless a
    // fault came first. Always false, to return from the caller.
    bool fail(std::string reason);
    // True if `n` more bytes are there; a Truncated fault otherwise.
    bool need(std::size_t n, std::string_view what);

    std::uint8_t u8(std::string_view what);
    template <class T>
    T le(std::string_view what) {
        static_assert(std::is_unsigned_v<T>);
        if (!need(sizeof(T), what)) return 0;
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(b_[pos_ + i]) << (8 * i));
        pos_ += sizeof(T);
        return v;
    }
    std::int32_t i32(std::string_view what) { return static_cast<std::int32_t>(le<std::uint32_t>(what)); }
    // Finite values only.
    float f32(std::string_view what);
    double f64(std::string_view what);
    // 7 bits a byte, low first, at most 5 bytes; above `max` is TooLarge.
    std::uint32_t leb128(std::string_view what, std::uint32_t max = std::numeric_limits<std::uint32_t>::max());
    // The next `n` bytes as they are.
    std::string text(std::size_t n, std::string_view what);
    // A LEB128 length of at most `maxBytes`, then that many bytes.
    std::string lebText(std::string_view what, std::uint32_t maxBytes);

private:
    bool record(ByteFault::Kind kind, std::string_view what, std::size_t missing = 0);

    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    ByteFault fault_;
};

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    template <class T>
    void le(T v) {
        static_assert(std::is_unsigned_v<T>);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v)); }
    void f32(float v);
    void f64(double v);
    void leb128(std::uint32_t v);
    // The bytes as they are, no length.
    void text(std::string_view s);
    // A LEB128 length, then the bytes.
    void lebText(std::string_view s);

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace eng

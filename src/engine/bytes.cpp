/*
 * Turns bytes into checked values and values back into bytes. Fixed-size and text reads call
 * need() before they touch the data or move pos_, and failures end in record(), which keeps only
 * the first. Floats and LEB128 numbers are built on those reads, so after a fault they give zero
 * as well. The writer appends the same layouts and reports no faults.
 */
#include "engine/bytes.h"

#include <cmath>

#include "engine/bit_cast.h"

namespace eng {

std::string ByteFault::message() const {
    std::string m;
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::Truncated:
            m = "the file ends inside " + what;
            break;
        case Kind::NotFinite:
            m = "not a finite number in " + what;
            break;
        case Kind::TooLarge:
            m = "too large a number in " + what;
            break;
        case Kind::Refused:
            m = what;
            break;
    }
    return m + " (at byte " + std::to_string(at) + ")";
}

bool ByteReader::record(ByteFault::Kind kind, std::string_view what, std::size_t missing) {
    if (ok()) fault_ = ByteFault{kind, pos_, missing, std::string(what)};
    return false;
}

bool ByteReader::fail(std::string reason) { return record(ByteFault::Kind::Refused, reason); }

bool ByteReader::need(std::size_t n, std::string_view what) {
    if (!ok()) return false;
    // Here left() is below n, so the subtraction cannot wrap: 4 bytes wanted with 1 left records 3
    // missing.
    if (left() < n) return record(ByteFault::Kind::Truncated, what, n - left());
    return true;
}

std::uint8_t ByteReader::u8(std::string_view what) {
    if (!need(1, what)) return 0;
    return b_[pos_++];
}

float ByteReader::f32(std::string_view what) {
    const float v = bitCast<float>(le<std::uint32_t>(what));
    if (ok() && !std::isfinite(v)) record(ByteFault::Kind::NotFinite, what);
    return ok() ? v : 0.0f;
}

double ByteReader::f64(std::string_view what) {
    const double v = bitCast<double>(le<std::uint64_t>(what));
    if (ok() && !std::isfinite(v)) record(ByteFault::Kind::NotFinite, what);
    return ok() ? v : 0.0;
}

std::uint32_t ByteReader::leb128(std::string_view what, std::uint32_t max) {
    // Five bytes hold 35 bits: whatever passes 32 (or `max`) is refused, so
    // no encoding wraps around to a small number.
    std::uint64_t v = 0;
    for (int i = 0; i < 5; ++i) {
        const std::uint8_t b = u8(what);
        if (!ok()) return 0;
        // Low group first: the bytes AC 02 give 0x2C (44), then 2 << 7 (256), together 300. The
        // fifth group reaches bit 34, which is why v has 64 bits.
        v |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            // Leaves the loop for the same TooLarge fault that a fifth byte with its high bit
            // still set runs into.
            if (v > max) break;
            return static_cast<std::uint32_t>(v);
        }
    }
    record(ByteFault::Kind::TooLarge, what);
    return 0;
}

std::string ByteReader::text(std::size_t n, std::string_view what) {
    if (!need(n, what)) return {};
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return s;
}

std::string ByteReader::lebText(std::string_view what, std::uint32_t maxBytes) {
    // The length is held to maxBytes here and to the bytes left in text(), so a corrupt length is
    // refused before a string of that size is built.
    const std::uint32_t n = leb128(what, maxBytes);
    if (!ok()) return {};
    return text(n, what);
}

void ByteWriter::f32(float v) { le(bitCast<std::uint32_t>(v)); }
void ByteWriter::f64(double v) { le(bitCast<std::uint64_t>(v)); }

void ByteWriter::leb128(std::uint32_t v) {
    // The body runs before the test so that 0 still writes one byte. For 300 it writes AC, with
    // the high bit set because v is then 2, and 02 last.
    do {
        const auto b = static_cast<std::uint8_t>(v & 0x7F);
        v >>= 7;
        u8(static_cast<std::uint8_t>(b | (v ? 0x80 : 0)));
    } while (v);
}

void ByteWriter::text(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }

void ByteWriter::lebText(std::string_view s) {
    leb128(static_cast<std::uint32_t>(s.size()));
    text(s);
}

}  // namespace eng

// Fuzz target for the byte reader under both file formats: the first bytes
// choose the reads, the rest is what they read. Whatever comes, no read
// passes the end, the first fault stays as it was with its place inside the
// bytes, every read after it gives 0 without moving, and what is read the
// writer writes back as it was (LEB128 in its shortest form).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t ops = std::min<std::size_t>(data[0], size - 1);
    const std::span<const std::uint8_t> script(data + 1, ops);
    const std::span<const std::uint8_t> bytes(data + 1 + ops, size - 1 - ops);
    eng::ByteReader r(bytes);
    eng::ByteFault first;
    std::size_t faultedAt = 0;
    for (const std::uint8_t op : script) {
        const bool wasOk = r.ok();
        const std::size_t before = r.pos();
        std::uint64_t value = 0;
        std::string text;
        eng::ByteWriter back;
        switch (op % 9) {
            case 0:
                value = r.u8("a");
                back.u8(static_cast<std::uint8_t>(value));
                break;
            case 1:
                value = r.le<std::uint16_t>("b");
                back.le(static_cast<std::uint16_t>(value));
                break;
            case 2:
                value = static_cast<std::uint32_t>(r.i32("c"));
                back.i32(static_cast<std::int32_t>(value));
                break;
            case 3:
                value = r.le<std::uint64_t>("d");
                back.le(value);
                break;
            case 4: {
                const float f = r.f32("e");
                if (f != 0.0f && !r.ok()) __builtin_trap();
                value = f != 0.0f;
                back.f32(f);
                break;
            }
            case 5: {
                const double f = r.f64("f");
                if (f != 0.0 && !r.ok()) __builtin_trap();
                value = f != 0.0;
                back.f64(f);
                break;
            }
            case 6: {
                // A bound from the script: every value read keeps to it.
                const std::uint32_t max = op < 128 ? 0xFFFFFFFFu : (1u << (op % 32)) - 1;
                const std::uint32_t v = r.leb128("g", max);
                if (v > max) __builtin_trap();
                value = v;
                back.leb128(v);
                break;
            }
            case 7:
                text = r.text(op % 17, "h");
                value = text.size();
                back.text(text);
                break;
            default:
                text = r.lebText("i", 64);
                value = text.size();
                back.lebText(text);
                break;
        }
        if (r.pos() > r.size() || r.pos() < before) __builtin_trap();
        if (!wasOk) {
            // Sticky: nothing moves, nothing comes out, the first fault stays.
            if (r.pos() != before || value != 0 || !text.empty()) __builtin_trap();
            if (r.fault().kind != first.kind || r.fault().at != first.at || r.fault().what != first.what)
                __builtin_trap();
            continue;
        }
        if (!r.ok()) {
            first = r.fault();
            faultedAt = r.pos();
            if (first.at != faultedAt || first.at > r.size() || first.message().empty()) __builtin_trap();
            if (first.kind == eng::ByteFault::Kind::Truncated && first.missing == 0) __builtin_trap();
            continue;
        }
        // Read whole: the writer gives back the bytes it came from, except a
        // LEB128 number written longer than it needs.
        const std::vector<std::uint8_t> again = back.take();
        const std::span<const std::uint8_t> read = bytes.subspan(before, r.pos() - before);
        const bool leb = op % 9 == 6 || op % 9 == 8;
        if (!leb && !std::equal(again.begin(), again.end(), read.begin(), read.end())) __builtin_trap();
        if (leb && again.size() > read.size()) __builtin_trap();
    }
    if (!r.ok() && r.pos() != faultedAt) __builtin_trap();
    return 0;
}

/*
 * Checks, repairs, measures and cuts UTF-8 text, and turns raw bytes into one-line quotes for
 * messages. One decoder, sequenceAt, decides what is valid; isValidUtf8 and toValidUtf8 both step
 * through the text by the length it returns. utf8Length and utf8Prefix skip that check and only
 * look for bytes that are not continuation bytes, so their counts mean characters only on valid
 * text.
 */
#include "engine/utf8.h"

#include <cstdint>

namespace eng {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 if it is not one
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::size_t sequenceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
    const std::size_t left = s.size() - i;
    const std::uint8_t c = b(0);
    if (c < 0x80) return 1;
    // The bounds test comes before the read, so a sequence cut off by the end of the text yields 0
    // instead of reading past it.
    auto cont = [&](std::size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    // Left over are stray continuation bytes (0x80 to 0xBF), the overlong leads 0xC0 and 0xC1, and
    // 0xF5 upwards.
    return 0;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string toValidUtf8(std::string_view s) {
    if (isValidUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceAt(s, i);
        if (n == 0) {
            out += kReplacement;
            // Moves on one byte, not a whole sequence, so a valid character right after a bad lead
            // survives. The cut-off pair E2 82 becomes two U+FFFD.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string_view utf8Prefix(std::string_view s, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts where the next character starts, so the last one kept has all its bytes: 2
            // characters of "aéb" are 3 bytes. The result points into the storage of `s`.
            if (chars == maxChars) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

std::string quoteForMessage(std::string_view raw, std::size_t maxChars, QuoteStyle style) {
    const bool bytes = style == QuoteStyle::AsciiBytes;
    const std::string s = bytes ? std::string(raw) : toValidUtf8(raw);
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const bool starts = bytes || (c & 0xC0) != 0x80;
        // The dots appear only when one more character starts: with a limit of 3, "abc" stays
        // whole and "abcd" gives "abc...".
        if (starts && chars++ == maxChars) {
            out += "...";
            break;
        }
        if (!bytes && c == '\n') {
            out += "\\n";
        } else if (!bytes && c == '\t') {
            out += "\\t";
        } else if (!bytes && c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || (bytes && (c > 0x7F || c == '\'' || c == '\\' || c == '"'))) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace eng

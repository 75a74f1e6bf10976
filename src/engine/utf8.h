#pragma once
// Text the game prints or shows must be valid UTF-8: outside input (file
// names, language files, console lines) may hold any bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

bool isValidUtf8(std::string_view s);
// `s` with every invalid byte sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view s);
// Number of characters (code points) of valid UTF-8 text.
std::size_t utf8Length(std::string_view s);
// The first `maxChars` characters of `s`, never splitting one.
std::string_view utf8Prefix(std::string_view s, std::size_t maxChars);
// How quoteForMessage shows what it cannot pass as it is.
enum class QuoteStyle {
    // Valid UTF-8 (invalid bytes become U+FFFD); control bytes escaped
    // (\n, \t, \r, \x01).
    Utf8,
    // Bytes from a binary file, which need not be text at all: only printable
    // ASCII passes; every other byte, and the quote marks and backslash, as
    // \xNN, so the message shows exactly which bytes the file holds.
    AsciiBytes,
};
// `s` for an error message, on one line, cut after `maxChars` characters
// (bytes for AsciiBytes) with "...".
std::string quoteForMessage(std::string_view s, std::size_t maxChars = 60, QuoteStyle style = QuoteStyle::Utf8);

}  // namespace eng

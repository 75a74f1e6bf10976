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
// `s` for an error message: valid UTF-8, control bytes escaped (\n, \x01),
// cut after `maxChars` characters with "...".
std::string quoteForMessage(std::string_view s, std::size_t maxChars = 60);

}  // namespace eng

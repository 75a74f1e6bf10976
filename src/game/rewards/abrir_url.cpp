/*
 * Hands an address to the platform only after checking its scheme and characters; a refused one is
 * logged instead, cut to 200 bytes.
 */
#include "game/rewards/abrir_url.h"

#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"

namespace cumulo {

namespace {
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool esDireccionWeb(const std::string& url) {
    std::size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest) return false;  // no host
    // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool AbrirDireccion(const std::string& url) {
    if (!esDireccionWeb(url)) {
        // The log may be echoed to a terminal: no control characters in it.
        std::string shown = url.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        eng::debugLog("not a web address, not opened: '" + shown + "'");
        return false;
    }
    eng::engine().platform().openUrl(url);
    return true;
}

}  // namespace cumulo

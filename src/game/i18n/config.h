#pragma once
// Language choice and the texts of this launch.
//
// The app sets the device language once, before anything else runs (the
// platform's first preferred locale, `--lang CODE` headless, "en" otherwise),
// then calls `game().config.Load()` before the first scene is built. Game
// code reads `game().config.idioma` and never loads it again. Both are parts
// of the game state (game/game_state.h).
#include <memory>
#include <string>
#include <string_view>

#include "game/i18n/idioma.h"

namespace cumulo {

// The device language as the platform reports it, for the launch.
class DeviceLanguage {
public:
    // Any locale spelling: "es", "es-ES", "es_MX.UTF-8"; only the language
    // part counts. If a list is given ("es-MX,en" or "es:en"), the first one.
    // Empty: "en".
    void set(std::string code);
    const std::string& get() const { return code_; }  // "en" until set
    bool isSpanish() const;

private:
    std::string code_ = "en";
};

// True if the language part of a locale code is Spanish.
bool isSpanishLanguage(std::string_view code);

class Config {
public:
    // The texts of the device language; null until a load succeeds, and for
    // the whole launch if it never does.
    std::shared_ptr<const Idioma> idioma;

    // Reads "Idiomas/espanol" on Spanish devices (the game state's device
    // language), "Idiomas/ingles" on all
    // others. A missing file leaves `idioma` null and logs nothing (no
    // fallback from Spanish to English: a Spanish player gets the scene's
    // own texts rather than a language they did not choose).
    void Load();
    // Parses one language file and, on success, makes it the record. On any
    // failure writes "error: <parser message>" to the debug log and keeps
    // `idioma` as it was. Returns whether the record was replaced.
    bool LoadFromText(const std::string& json);
    // Longest text a field keeps, in characters; no real label is near it,
    // and a longer one would only cost the text layout. Longer texts are cut
    // at a character boundary with one debug line each.
    static constexpr std::size_t MaxTextChars = 1000;

    // Back to the launch state (a fresh game state's).
    void RestoreInitial() { idioma.reset(); }

    static constexpr std::string_view PathEspanol = "Idiomas/espanol";
    static constexpr std::string_view PathIngles = "Idiomas/ingles";
};

}  // namespace cumulo

#include "game/i18n/config.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/utf8.h"
#include "game/game_state.h"

namespace cumulo {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void DeviceLanguage::set(std::string code) {
    // Keep the first preference only.
    auto cut = code.find_first_of(",:; ");
    if (cut != std::string::npos) code.resize(cut);
    code_ = code.empty() ? "en" : std::move(code);
}

bool DeviceLanguage::isSpanish() const { return isSpanishLanguage(code_); }

bool isSpanishLanguage(std::string_view code) {
    // Language part: everything before the region, encoding or modifier.
    auto end = code.find_first_of("-_.@,:; ");
    std::string_view lang = code.substr(0, end);
    return lang.size() == 2 && lower(lang[0]) == 'e' && lower(lang[1]) == 's';
}

void Config::Load() {
    std::string_view path = game().deviceLanguage.isSpanish() ? PathEspanol : PathIngles;
    std::optional<std::string> text = eng::Resources::loadText(std::string(path));
    if (!text) {
        // Absent is silent (the scene's texts stay); a folder where the file
        // should be is someone's mistake worth one line, as a FIFO is.
        for (const std::string& root : eng::Resources::roots()) {
            const std::string file = root + "/" + std::string(path) + ".json";
            std::error_code ec;
            if (std::filesystem::is_directory(file, ec)) {
                eng::debugLog("idioma: " + file + " is a folder, not a language file");
                break;
            }
        }
        return;
    }
    LoadFromText(*text);
}

bool Config::LoadFromText(const std::string& text) {
    using nlohmann::json;
    try {
        json j = json::parse(text);
        if (!j.is_object())
            throw json::type_error::create(302, "type must be object, but is " + std::string(j.type_name()), &j);
        auto record = std::make_shared<Idioma>();
        std::size_t missing = 0;
        std::string firstMissing;
        for (const Idioma::Field& f : Idioma::fields()) {
            auto it = j.find(f.key);
            if (it == j.end()) {  // a missing text stays empty
                if (missing++ == 0) firstMissing = f.key;
                continue;
            }
            // A member that is not a string fails the whole load, as the
            // parser does for any mismatched type: a half-read file is not
            // worth keeping over the scene's own texts.
            (*record).*f.member = it->get<std::string>();
        }
        // Cut after the whole record has parsed, so a failed load logs only its error.
        for (const Idioma::Field& f : Idioma::fields()) {
            std::string& text = (*record).*f.member;
            const std::size_t chars = eng::utf8Length(text);
            if (chars <= MaxTextChars) continue;
            text.resize(eng::utf8Prefix(text, MaxTextChars).size());
            eng::debugLog("idioma: " + std::string(f.key) + " cut to " + std::to_string(MaxTextChars) +
                          " characters from " + std::to_string(chars));
        }
        // A gap in a translation is an empty label by design; a file with
        // none of the texts is the wrong file, and blank buttons with no
        // word in the log would leave nothing to go on.
        if (missing == Idioma::FieldCount)
            eng::debugLog("idioma: a language file with none of the " + std::to_string(Idioma::FieldCount) +
                          " texts (the first is '" + firstMissing + "'); every label stays empty");
        idioma = std::move(record);
        return true;
    } catch (const std::exception& e) {
        eng::debugLog(std::string("error: ") + e.what());
        return false;
    }
}

}  // namespace cumulo

/*
 * Puts language-dependent texts and objects into the scene when behaviours are created. Texts come
 * from the loaded record and object variants from the device language, so the variants work
 * without a record. Nothing here watches for a later language change.
 */
#include "game/i18n/load_palabra.h"

#include "engine/components.h"
#include "game/game_state.h"
#include "game/i18n/config.h"

namespace cumulo {

void LoadPalabra::onCreated() {
    const Idioma* idioma = game().config.idioma.get();
    if (!idioma) return;  // no language file: the scene's text stays
    auto* label = gameObject()->get<eng::TextLabel>();
    if (!label) return;
    // An unknown key keeps the scene's text, but a known key with an empty text blanks the label;
    // textWith uses its fallback in both cases.
    if (const std::string* text = idioma->find(palabraLoad)) label->text = *text;
}

void ObjByIdioma::onCreated() {
    eng::GameObject* def = defaut.get();
    eng::GameObject* esp = espanol.get();
    if (game().deviceLanguage.isSpanish()) {
        if (def) def->setActive(false);
        if (esp) esp->setActive(true);
    } else {
        if (def) def->setActive(true);
        if (esp) esp->setActive(false);
    }
}

std::string textWith(std::string_view key, std::string_view fallback, std::initializer_list<TextValue> values) {
    std::string text(fallback);
    if (const Idioma* idioma = game().config.idioma.get())
        if (const std::string* t = idioma->find(key); t && !t->empty()) text = *t;
    for (const TextValue& v : values) {
        const std::string mark = "{" + std::string(v.name) + "}";
        // With "You need {0} more coins." and the value 600, the mark is found at 9 and the search
        // resumes at 12, after the inserted text. Resuming at 9 would never end for a value that
        // contains its own mark.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + v.value.size()))
            text.replace(at, mark.size(), v.value);
    }
    return text;
}

void FilledText::onCreated() {
    if (auto* label = gameObject()->get<eng::TextLabel>())
        label->text = textWith(key, fallback, {{"0", std::to_string(value)}});
}

LoadPalabra* bindText(eng::GameObject* labelObject, const std::string& key) {
    if (!labelObject || !labelObject->get<eng::TextLabel>()) return nullptr;
    return labelObject->addWith<LoadPalabra>([&](LoadPalabra& p) { p.palabraLoad = key; });
}

ObjByIdioma* addLanguageVariants(eng::GameObject* holder, eng::GameObject* defaut, eng::GameObject* espanol) {
    if (!holder) return nullptr;
    return holder->addWith<ObjByIdioma>([&](ObjByIdioma& v) {
        v.defaut = eng::ObjRef(defaut);
        v.espanol = eng::ObjRef(espanol);
    });
}

}  // namespace cumulo

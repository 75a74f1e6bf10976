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

// The main menu "PanelInicio", its exit question, the instructions, and the
// sub-panels it opens (built in content/menus_*.cpp).
#include "content/main_menu.h"

#include "content/menus_parts.h"
#include "content/menus_wiring.h"
#include "game/i18n/device_prompt.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/paneles.h"
#include "game/menus/seleccion.h"
#include "game/run/hud_counters.h"
#include "game/run/play_inicio.h"
#include "game/run/position_reset.h"
#include "game/run/start_flight.h"

namespace cumulo::content {

namespace {

using eng::Vec2;

namespace inicio {
constexpr float kTopY = 72;
constexpr Vec2 kPillSize{200, 92};
constexpr float kPillX[3] = {130, 360, 590};
constexpr Vec2 kTitle{360, 300}, kTitleSize{600, 225};
constexpr Vec2 kBest{360, 470};
constexpr Vec2 kCharacter{360, 625}, kCharacterSize{170, 170};
constexpr Vec2 kPlay{360, 800}, kPlaySize{420, 130};
constexpr Vec2 kTapToPlay{360, 892};
constexpr Vec2 kShop{200, 1010}, kCharacters{520, 1010}, kWideSize{310, 110};
constexpr Vec2 kSettings{620, 1180}, kRoundSize{120, 120};
}  // namespace inicio

namespace salir {
constexpr Vec2 kCard{360, 640}, kCardSize{580, 440};
constexpr Vec2 kQuestion{360, 510};
// Stacked, so the longer answer ("Keep going") has the card's width.
constexpr Vec2 kYes{360, 650}, kNo{360, 775}, kButtonSize{400, 110};
}  // namespace salir

namespace play {
constexpr float kSlide = -1400;     // the menu flies up, out of the screen
constexpr float kSlideTime = 0.7f;  // well within the lead-in
}  // namespace play

namespace intro {
constexpr Vec2 kCard{360, 640}, kCardSize{620, 900};
// Five rows, pictures on the left and their sentence on the right: how to
// move, how to fire a power, what to avoid, what to collect, the warning.
constexpr float kRowY[5] = {285, 425, 565, 705, 845};
constexpr float kPictureX = 165, kPictureSize = 120;
constexpr float kSmallX[3] = {105, 165, 225};
constexpr float kSmallSize = 56;
constexpr Vec2 kTextAt{455, 0}, kTextBox{370, 120};
constexpr Vec2 kOk{360, 990}, kOkSize{400, 120};
}  // namespace intro

// A counter pill of the top bar: icon and number.
template <class Counter>
void pill(const Maker& m, eng::GameObject* parent, const std::string& name, float x, const std::string& icon) {
    using namespace inicio;
    image(m, parent, name + "Fondo", {x, kTopY}, kPillSize, "panel_small");
    image(m, parent, name + "Icono", {x - 70, kTopY}, {50, 50}, icon);
    label(m, parent, name, {x + 22, kTopY}, "", 34, {110, 64})->add<Counter>();
}

eng::GameObject* buildSalir(SceneParts& parts) {
    using namespace salir;
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, "PanelSalir", kCard, kCardSize);
    bindText(label(m, p, "TextoQuiereSalir", kQuestion, "Do you want to quit?", look::kTitleSize, {500, 120},
                   look::kInk),
             "quiereSalir");
    eng::GameObject* si = button(m, p, "BotonSalir", kYes, kButtonSize, "button_red", "Exit");
    bindText(si->child("BotonSalirTexto"), "salir");
    si->add<Salir>();
    eng::GameObject* no = button(m, p, "BotonNoSalir", kNo, kButtonSize, "button_green", "Continue");
    bindText(no->child("BotonNoSalirTexto"), "seguir");
    no->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    p->get<eng::Panel>()->firstFocus = eng::ObjRef(no);  // a key held down too long must not quit
    p->setActive(false);
    return p;
}

eng::GameObject* buildIntro(SceneParts& parts) {
    using namespace intro;
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, "PanelIntro", kCard, kCardSize);
    auto frase = [&](const std::string& name, int row, const std::string& text, const std::string& key) {
        eng::GameObject* t =
            label(m, p, name, {kTextAt.x, kRowY[row]}, text, look::kSmallSize, kTextBox, look::kInk);
        t->get<eng::TextLabel>()->align = eng::TextAlign::Left;
        bindText(t, key);
        return t;
    };
    auto trio = [&](const std::string& name, int row, const char* const(&sprites)[3]) {
        for (int i = 0; i < 3; ++i)
            image(m, p, name + std::to_string(i + 1), {kSmallX[i], kRowY[row]}, {kSmallSize, kSmallSize},
                  sprites[i]);
    };
    image(m, p, "IntroArrastrar", {kPictureX, kRowY[0]}, {kPictureSize, kPictureSize}, "hint_drag");
    addDevicePrompt(frase("TextoMover", 0, "Drag sideways to move", "txtMover"), "txtMover", "txtMoverRaton",
                    "txtMoverTeclas", "txtMoverMando");
    image(m, p, "IntroDobleToque", {kPictureX, kRowY[1]}, {kPictureSize, kPictureSize}, "hint_doubletap");
    addDevicePrompt(frase("TextoUsarPoder", 1, "Double tap to fire a power", "txtUsarPoder"), "txtUsarPoder",
                    "txtUsarPoderRaton", "txtUsarPoderTeclas", "txtUsarPoderMando");
    trio("IntroPeligro", 2, {"bird_fly_1", "missile", "bad_1"});
    frase("TextoEvitar", 2, "Dodge birds, missiles and spiky things", "txtEvitar");
    trio("IntroRecoger", 3, {"coin", "icon_heart", "powerup"});
    frase("TextoRecoger", 3, "Grab coins, hearts and powers", "txtRecoger");
    image(m, p, "IntroAviso", {kPictureX, kRowY[4]}, {kSmallSize * 1.4f, kSmallSize * 1.4f}, "hazard_warning");
    frase("TextoAviso", 4, "This sign warns of danger coming down its lane", "txtAviso");
    eng::GameObject* ok =
        button(m, p, "BotonConfirmarIntro", kOk, kOkSize, "button_green", "Continue", "icon_check");
    bindText(ok->child("BotonConfirmarIntroTexto"), "continuar");
    ok->add<ConfirmarIntrucion>();
    ok->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    p->setActive(false);
    return p;
}

// A control on the main menu that opens one of its sub-panels.
void opens(eng::GameObject* boton, eng::GameObject* panel) {
    if (!boton || !panel) return;
    boton->addWith<ActivarDesativar>([&](ActivarDesativar& a) {
        a.activar = panel;
        a.soloSinoJuega = true;
    });
}

}  // namespace

MainMenu buildMainMenu(SceneParts& parts, eng::GameObject* heartShop) {
    using namespace inicio;
    const Maker& m = parts.make;
    MainMenu menu;
    eng::GameObject* p = panel(m, parts.canvas, "PanelInicio", {360, 640}, {720, 1280}, false, "");
    p->add<eng::Panel>();  // the screen under every dialog; its back key closes them in its own order
    menu.panel = p;
    pill<GetCoin>(m, p, "TextoMonedasInicio", kPillX[0], "icon_coin");
    pill<GetCorazon>(m, p, "TextoCorazonesInicio", kPillX[1], "icon_heart");
    pill<GetPoderes>(m, p, "TextoPoderesInicio", kPillX[2], "icon_power");
    image(m, p, "Titulo", kTitle, kTitleSize, "title");
    image(m, p, "IconoRecordInicio", {kBest.x - 200, kBest.y}, {72, 72}, "icon_trophy");
    label(m, p, "TextoRecordInicio", {kBest.x + 45, kBest.y}, "", 50, {300, 84}, look::kGold)->add<GetRecord>();
    // The chosen character, waiting for the next run.
    eng::GameObject* personaje = m("PersonajeInicio", p);
    personaje->ui = true;
    personaje->setPosition({kCharacter.x, kCharacter.y, 0});
    eng::GameObject* pj1 = image(m, personaje, "PersonajeInicio1", kCharacter, kCharacterSize, "player1");
    eng::GameObject* pj2 = image(m, personaje, "PersonajeInicio2", kCharacter, kCharacterSize, "player2");
    personaje->addWith<SelectPl>([&](SelectPl& s) {
        s.player1 = pj1;
        s.player2 = pj2;
    });

    eng::GameObject* jugar = button(m, p, "BotonJugar", kPlay, kPlaySize, "button_green", "Play", "icon_play");
    bindText(jugar->child("BotonJugarTexto"), "jugar");
    // A play tap slides the menu away and starts the world.
    auto* deslizar = p->add<eng::Animator>();
    eng::Animator::Clip salida;
    salida.tracks = {{eng::Animator::Prop::OffsetY, 0, play::kSlide, 0, play::kSlideTime, true}};
    deslizar->clips["Jugar"] = salida;
    // The clip leaves it off screen; the next showing puts it back.
    p->add<PositionReset>();
    menu.playButton = jugar;
    menu.play = jugar->addWith<PlayInicio>([&](PlayInicio& j) { j.PanelMenu = p; });
    eng::GameObject* toca =
        label(m, p, "TextoTocaJugar", kTapToPlay, "Tap to play", look::kSmallSize, {500, 56});
    bindText(toca, "tocajugar");
    addDevicePrompt(toca, "tocajugar", "tocajugarRaton", "tocajugarTeclas", "tocajugarMando");
    eng::GameObject* tienda =
        button(m, p, "BotonTienda", kShop, kWideSize, "button_orange", "Shop", "icon_shop");
    bindText(tienda->child("BotonTiendaTexto"), "tienda");
    // The language file has no word for the characters, so the caption is a
    // pair of language variants, like the new-record stamp.
    eng::GameObject* personajes =
        button(m, p, "BotonPersonajes", kCharacters, kWideSize, "button_blue", "Heroes", "icon_characters");
    if (eng::GameObject* en = personajes->child("BotonPersonajesTexto")) {
        const auto* l = en->get<eng::TextLabel>();
        eng::GameObject* es =
            label(m, personajes, "BotonPersonajesTextoEs", en->position().xy(), "Héroes", l->fontSize, l->box);
        addLanguageVariants(personajes, en, es);
    }
    // Opens the settings, which are built later.
    eng::GameObject* configuracion =
        button(m, p, "BotonConfiguracion", kSettings, kRoundSize, "button_round", "", "icon_settings");
    // A key or a pad starts on the play button.
    if (auto* panel = p->get<eng::Panel>()) panel->firstFocus = eng::ObjRef(menu.playButton);
    menu.shopButton = tienda;
    menu.charactersButton = personajes;
    menu.settingsButton = configuracion;

    // Dialogs over the menu, in drawing order.
    menus::SinMonedas sinMonedas = menus::buildSinMonedas(parts);
    eng::GameObject* panelTienda = menus::buildTienda(parts, sinMonedas);
    eng::GameObject* panelPersonajes = menus::buildPersonajes(parts, sinMonedas);
    eng::GameObject* panelSalir = buildSalir(parts);
    eng::GameObject* panelIntro = buildIntro(parts);
    // To the end of the canvas: drawn over the dialogs that open it.
    sinMonedas.panel->setParent(nullptr);
    sinMonedas.panel->setParent(parts.canvas);
    opens(tienda, panelTienda);
    opens(personajes, panelPersonajes);
    menus::addHeartItems(parts, heartShop, sinMonedas);
    menu.sinMonedas = sinMonedas.panel;
    menu.coinShop = panelTienda;
    menu.characters = panelPersonajes;
    menu.exitPanel = panelSalir;
    menu.intro = panelIntro;

    // The back key's sound, on an object that is never hidden.
    eng::GameObject* sonido = m("SonidoAtras", parts.canvas);
    sonido->ui = true;
    sonido->add<eng::AudioSource>()->clip = "sfx_back";
    menu.backSound = sonido;

    // The back key; the game-over panel's comes after it (buildScene).
    menu.backKey = p->addWith<Atras>([&](Atras& a) {
        a.panel1 = sinMonedas.panel;
        a.panel3 = panelTienda;
        a.panel4 = panelPersonajes;
        a.panel6 = heartShop;
        a.panelSalir = panelSalir;
        a.panel7 = panelIntro;
        a.audio = eng::CompRef<eng::AudioSource>(sonido->get<eng::AudioSource>());
    });
    p->addWith<IntroAGame>([&](IntroAGame& g) { g.panelIntro = panelIntro; });

    // The lead-in's flight from the menu into the run: over the sliding menu.
    eng::GameObject* vuelo = m("VueloInicio", parts.canvas);
    vuelo->ui = true;
    vuelo->setPosition({kCharacter.x, kCharacter.y, 0});
    eng::GameObject* figura[2];
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i + 1);
        figura[i] = m("VueloPersonaje" + n, vuelo);
        figura[i]->ui = true;
        figura[i]->setPosition({kCharacter.x, kCharacter.y, 0});
        image(m, figura[i], "VueloLlama" + n, {kCharacter.x - 38, kCharacter.y + 70}, {44, 70}, "jet");
        image(m, figura[i], "VueloImagen" + n, kCharacter, kCharacterSize, "player" + n);
        figura[i]->setActive(false);
    }
    vuelo->addWith<StartFlight>([&](StartFlight& v) {
        v.personajeMenu = personaje;
        v.figura1 = figura[0];
        v.figura2 = figura[1];
        v.desde = kCharacter;
    });

    return menu;
}

void finishMenus(eng::Scene& scene) {
    eng::GameObject* inicio = scene.findAnyByName("PanelInicio");
    Atras* atras = inicio ? inicio->get<Atras>() : nullptr;
    if (!atras) return;
    // A prompt that pops over a sub-panel closes before it.
    if (eng::GameObject* evaluar = scene.findAnyByName("PanelEvaluar")) atras->panel2 = evaluar;
    if (eng::GameObject* config = scene.findAnyByName("PanelConfiguracion")) atras->panel5 = config;
}

}  // namespace cumulo::content

#include "content/replay_ui.h"

#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/replay/daily_ui.h"
#include "game/replay/replay_state.h"

namespace cumulo::content {

namespace {

using eng::Vec2;

namespace diario {
// A round control in the bottom row, between the link rewards and the mail.
constexpr Vec2 kButton{360, 1180}, kButtonSize{120, 120};
constexpr Vec2 kCaption{360, 1260}, kCaptionBox{150, 34};
constexpr float kCaptionSize = 28;
constexpr Vec2 kCard{360, 640}, kCardSize{600, 760};
constexpr Vec2 kClose{612, 312}, kCloseSize{96, 96};
constexpr Vec2 kTitle{360, 370};
constexpr Vec2 kDate{360, 450};
constexpr Vec2 kBestCaption{360, 545}, kBestValue{360, 615};
constexpr Vec2 kStreakCaption{360, 715}, kStreakValue{360, 785};
constexpr Vec2 kPlay{360, 910}, kPlaySize{400, 124};
}  // namespace diario

namespace ver {
constexpr Vec2 kButton{360, 852}, kButtonSize{320, 86};
}  // namespace ver

namespace ajustes {
constexpr Vec2 kCard{360, 690}, kCardSize{600, 700};
constexpr Vec2 kCaption{270, 900}, kSwitch{510, 900};
}  // namespace ajustes

namespace fantasma {
constexpr float kOrder = 19;  // just under the character
constexpr Vec2 kMarkerSize{150, 64};
}  // namespace fantasma

// Every panel that can stand over the main menu or a run, closed, and the
// main menu shown: where a playback starts and where leaving one ends.
void volverAlMenu(eng::Scene& s) {
    const char* cerrar[] = {"PanelGameOver",       "MenuPerdio",     "PanelMenuP",
                            "PanelConfirmarSalir", "ImageContador",  "PanelComprarCorazones",
                            "PanelIntro",          "PanelDiario",    "PanelTienda",
                            "PanelPersonajes",     "PanelSalir",     "PanelConfiguracion",
                            "PanelEvaluar",        "PanelSinMonedas"};
    for (const char* n : cerrar)
        if (eng::GameObject* o = s.findAnyByName(n)) o->setActive(false);
    if (eng::GameObject* o = s.findAnyByName("ImagePause")) o->setActive(true);
    // Shown afresh even if still up (a replay left in its lead-in): showing
    // it puts it back in place and gives its controls their taps again.
    if (eng::GameObject* o = s.findAnyByName("PanelInicio")) {
        o->setActive(false);
        o->setActive(true);
    }
}

}  // namespace

void buildReplayUi(SceneParts& parts) {
    const Maker& m = parts.make;
    eng::Scene& scene = parts.scene;
    replayState().toMainMenu = [&scene] { volverAlMenu(scene); };

    eng::GameObject* play = scene.findAnyByName("BotonJugar");

    // ---- the daily run
    if (parts.panelInicio && parts.canvas) {
        using namespace diario;
        eng::GameObject* boton = button(m, parts.panelInicio, "BotonDiario", kButton, kButtonSize,
                                        "button_round", "", "icon_calendar");
        bindText(label(m, parts.panelInicio, "BotonDiarioTexto", kCaption, "Daily", kCaptionSize, kCaptionBox),
                 "diario");

        eng::GameObject* card = panel(m, parts.canvas, "PanelDiario", kCard, kCardSize);
        bindText(label(m, card, "TituloDiario", kTitle, "Daily run", look::kTitleSize, {400, 90}, look::kInk),
                 "diarioTitulo");
        eng::GameObject* fecha =
            label(m, card, "TextoFechaDiario", kDate, "", look::kSmallSize, {400, 60}, look::kInk);
        bindText(label(m, card, "TextoMejorHoyTitulo", kBestCaption, "Today's best", look::kTextSize, {520, 70},
                       look::kInk),
                 "mejorHoy");
        eng::GameObject* mejor = label(m, card, "TextoMejorHoy", kBestValue, "0", 64, {400, 90}, look::kGold);
        bindText(label(m, card, "TextoRachaTitulo", kStreakCaption, "Days in a row", look::kTextSize, {520, 70},
                       look::kInk),
                 "racha");
        eng::GameObject* racha = label(m, card, "TextoRacha", kStreakValue, "0", 64, {400, 90}, look::kGold);
        eng::GameObject* jugar =
            button(m, card, "BotonJugarDiario", kPlay, kPlaySize, "button_green", "Play", "icon_play");
        bindText(jugar->findDescendant("BotonJugarDiarioTexto"), "jugar");
        eng::GameObject* cerrar =
            button(m, card, "BotonCerrarDiario", kClose, kCloseSize, "button_round", "", "icon_close");
        cerrar->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = card; });
        card->addWith<DailyCard>([&](DailyCard& t) {
            t.best = eng::CompRef<eng::TextLabel>(mejor->get<eng::TextLabel>());
            t.streak = eng::CompRef<eng::TextLabel>(racha->get<eng::TextLabel>());
            t.date = eng::CompRef<eng::TextLabel>(fecha->get<eng::TextLabel>());
        });
        jugar->addWith<PlayDaily>([&](PlayDaily& j) {
            j.play = play;
            j.close = card;
        });
        boton->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = card; });
        card->addWith<DailyBackKey>(
            [&](DailyBackKey& a) { a.exitQuestion = scene.findAnyByName("PanelSalir"); });
        card->setActive(false);
    }

    // ---- watching the last run again
    if (eng::GameObject* over = parts.panelGameOver) {
        using namespace ver;
        eng::GameObject* boton =
            button(m, over, "BotonRepeticion", kButton, kButtonSize, "button_blue", "Watch", "icon_replay");
        bindText(boton->findDescendant("BotonRepeticionTexto"), "repeticion");
        boton->addWith<WatchReplay>([&](WatchReplay& v) { v.card = over; });
    }

    // ---- the ghost switch, in a settings card grown by one row
    if (eng::GameObject* p = parts.panelConfiguracion) {
        using namespace ajustes;
        if (eng::GameObject* marco = p->findDescendant("PanelConfiguracionMarco")) {
            marco->setPosition({kCard.x, kCard.y, 0});
            if (auto* s = marco->get<eng::Sprite>()) s->size = kCardSize;
        }
        bindText(label(m, p, "FantasmaTexto", kCaption, "Ghost", look::kTextSize, {300, 80}, look::kInk),
                 "fantasma");
        eng::GameObject* b = button(m, p, "BotonFantasma", kSwitch, {130, 130}, "button_round");
        eng::GameObject* on = image(m, b, "BotonFantasmaSi", kSwitch, {90, 90}, "icon_ghost");
        eng::GameObject* off = image(m, b, "BotonFantasmaNo", kSwitch, {90, 90}, "icon_ghost_off");
        b->addWith<GhostButton>([&](GhostButton& f) {
            f.on = on;
            f.off = off;
        });
    }

    // ---- the ghost in the world, and its marker over the run
    if (parts.gameWorld) {
        using namespace fantasma;
        eng::GameObject* marcador = nullptr;
        if (parts.inRunUi) {
            marcador =
                panel(m, parts.inRunUi, "MarcadorFantasma", {360, 1190}, kMarkerSize, false, "panel_small");
            bindText(label(m, marcador, "TextoMarcadorFantasma", {360, 1190}, "best", look::kSmallSize,
                           {kMarkerSize.x - 20, kMarkerSize.y - 10}, look::kInk),
                     "mejorFantasma");
            marcador->setActive(false);

            // The banner of a replay, under the counters.
            eng::GameObject* holder = m("AvisoRepeticion", parts.inRunUi);
            holder->ui = true;
            eng::GameObject* aviso =
                panel(m, holder, "PanelAvisoRepeticion", {360, 165}, {580, 64}, false, "panel_small");
            bindText(label(m, aviso, "TextoAvisoRepeticion", {360, 165}, "Replay · tap to leave",
                           look::kSmallSize, {550, 54}, look::kInk),
                     "repeticionAviso");
            aviso->setActive(false);
            holder->addWith<ReplayNotice>([&](ReplayNotice& a) { a.notice = aviso; });
        }
        Maker wm = Maker::of(*parts.gameWorld);
        eng::GameObject* root = parts.gameWorld->root();
        eng::GameObject* g = wm("Fantasma", root);
        auto* s = g->add<eng::Sprite>();
        s->sprite = "player1";
        if (eng::GameObject* player = root->findDescendant("PlayerJugador1"))
            if (auto* ps = player->get<eng::Sprite>()) s->size = ps->size;
        s->sortingOrder = static_cast<int>(kOrder);
        s->color.a = Ghost::kAlpha;
        s->visible = false;
        g->addWith<Ghost>([&](Ghost& f) { f.marker = marcador; });
    }
}

}  // namespace cumulo::content

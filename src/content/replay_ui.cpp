/*
 * Builds the controls and displays for the daily run, for watching a run again and for the ghost,
 * by adding objects to panels and a world that other code has already made. Each function creates
 * its objects, then hands them to a game component (DailyCard, WatchReplay, GhostButton,
 * ReplayNotice, Ghost), so layout stays here and behaviour stays in the components. The menu, the
 * settings panel, the HUD and the game world must therefore exist before the matching call. What
 * starts out of sight is switched off here once built. The route back from a replay is the
 * exception: it is a closure stored in the shared replay state, to be run later.
 */
#include "content/replay_ui.h"

#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/pad_settings.h"
#include "game/replay/daily_ui.h"
#include "game/replay/replay_state.h"

namespace cumulo::content {

namespace {

using eng::Vec2;

namespace diario {
// A round control in the bottom row, between the link rewards and the mail.
constexpr Vec2 kButton{360, 1180}, kButtonSize{120, 120};
// Same height and text size as the captions in rewards.cpp (1260 and 28), so the bottom row reads
// as one line; change them together.
constexpr Vec2 kCaption{360, 1260}, kCaptionBox{150, 34};
constexpr float kCaptionSize = 28;
constexpr Vec2 kCard{360, 640}, kCardSize{600, 760};
// Tucked into the card's top right corner: the card's right edge is 360 + 300 = 660 and its top
// 640 - 380 = 260, while this control reaches 612 + 48 = 660 and starts at 312 - 48 = 264.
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
// Runs from 750 - 410 = 340 down to 1160, which leaves room for the motion switch, whose lower
// edge is 1045 + 65 = 1110.
constexpr Vec2 kCard{360, 750}, kCardSize{600, 820};
constexpr Vec2 kCaption{270, 900}, kSwitch{510, 900};
// Mirrored about the screen's middle, x = 360: 720 - 612 = 108.
constexpr Vec2 kPadSwitch{108, 392};  // mirrors the close control
constexpr Vec2 kMotionCaption{270, 1045}, kMotionSwitch{510, 1045};
}  // namespace ajustes

namespace fantasma {
constexpr float kOrder = 19;  // just under the character
constexpr Vec2 kMarkerSize{150, 64};
}  // namespace fantasma

}  // namespace

void setReplayExit(const std::vector<eng::GameObject*>& panels, eng::GameObject* pauseButton,
                   eng::GameObject* mainMenu) {
    // The closure outlives this call, so it owns its copy of the list, held as references that are
    // tested before use; an empty one is skipped. A later call to setReplayExit replaces the whole
    // closure.
    std::vector<eng::ObjRef> cerrar(panels.begin(), panels.end());
    eng::ObjRef pausa(pauseButton), inicio(mainMenu);
    replayState().toMainMenu = [cerrar, pausa, inicio] {
        for (const eng::ObjRef& o : cerrar)
            if (o) o->setActive(false);
        if (pausa) pausa->setActive(true);
        // Shown afresh even if still up (a replay left in its lead-in): showing
        // it puts it back in place and gives its controls their taps again.
        if (inicio) {
            inicio->setActive(false);
            inicio->setActive(true);
        }
    };
}

eng::GameObject* addDailyRun(SceneParts& parts, const MainMenu& menu) {
    const Maker& m = parts.make;
    using namespace diario;
    eng::GameObject* boton =
        button(m, menu.panel, "BotonDiario", kButton, kButtonSize, "button_round", "", "icon_calendar");
    bindText(label(m, menu.panel, "BotonDiarioTexto", kCaption, "Daily", kCaptionSize, kCaptionBox), "diario");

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
    // Needs the eng::Panel that panel() put on the card, and a play button already made.
    card->get<eng::Panel>()->firstFocus = eng::ObjRef(jugar);
    // The date, best and streak labels were created with an empty text or "0"; DailyCard receives
    // them to fill in.
    card->addWith<DailyCard>([&](DailyCard& t) {
        t.best = eng::CompRef<eng::TextLabel>(mejor->get<eng::TextLabel>());
        t.streak = eng::CompRef<eng::TextLabel>(racha->get<eng::TextLabel>());
        t.date = eng::CompRef<eng::TextLabel>(fecha->get<eng::TextLabel>());
    });
    // Starting the daily run goes through the main menu's own play button, so menu.playButton must
    // be set before this call.
    jugar->addWith<PlayDaily>([&](PlayDaily& j) {
        j.play = menu.playButton;
        j.close = card;
    });
    boton->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = card; });
    card->addWith<DailyBackKey>([&](DailyBackKey& a) {
        a.audio = eng::CompRef<eng::AudioSource>(menu.backSound->get<eng::AudioSource>());
    });
    // Switched off last, once its components are wired; the menu button made above is what opens
    // it.
    card->setActive(false);
    return card;
}

void addWatchControl(SceneParts& parts, eng::GameObject* over) {
    const Maker& m = parts.make;
    using namespace ver;
    eng::GameObject* boton =
        button(m, over, "BotonRepeticion", kButton, kButtonSize, "button_blue", "Watch", "icon_replay");
    bindText(boton->findDescendant("BotonRepeticionTexto"), "repeticion");
    boton->addWith<WatchReplay>([&](WatchReplay& v) { v.card = over; });
}

void addGhostSwitch(SceneParts& parts, const Settings& settings) {
    const Maker& m = parts.make;
    eng::GameObject* p = settings.panel;
    using namespace ajustes;
    // The frame was made with the settings panel; it is moved and resized in place, so no second
    // card is drawn.
    settings.frame->setPosition({kCard.x, kCard.y, 0});
    settings.frame->get<eng::Sprite>()->size = kCardSize;
    bindText(label(m, p, "FantasmaTexto", kCaption, "Ghost", look::kTextSize, {300, 80}, look::kInk),
             "fantasma");
    eng::GameObject* b = button(m, p, "BotonFantasma", kSwitch, {130, 130}, "button_round");
    // Both faces lie on the same spot, so only one should show at a time; GhostButton gets the
    // pair.
    eng::GameObject* on = image(m, b, "BotonFantasmaSi", kSwitch, {90, 90}, "icon_ghost");
    eng::GameObject* off = image(m, b, "BotonFantasmaNo", kSwitch, {90, 90}, "icon_ghost_off");
    b->addWith<GhostButton>([&](GhostButton& f) {
        f.on = on;
        f.off = off;
    });
    // Less motion, saved beside the ghost's switch: on shows a check.
    bindText(
        label(m, p, "MovimientoTexto", kMotionCaption, "Less motion", look::kTextSize, {300, 80}, look::kInk),
        "menosMovimiento");
    eng::GameObject* mov = button(m, p, "BotonMovimiento", kMotionSwitch, {130, 130}, "button_round");
    eng::GameObject* menos = image(m, mov, "BotonMovimientoSi", kMotionSwitch, {80, 80}, "icon_check");
    eng::GameObject* todo = image(m, mov, "BotonMovimientoNo", kMotionSwitch, {80, 80}, "sparkle");
    // The same component serves both switches; the motion flag is what sets this one apart from
    // the ghost's.
    mov->addWith<GhostButton>([&](GhostButton& f) {
        f.on = menos;
        f.off = todo;
        f.motion = true;
    });

    // The pad's confirm button, in the corner the close control mirrors:
    // made the first time a pad opens the settings (no one else needs it).
    p->addWith<PadSwapShown>([&](PadSwapShown& s) {
        // Runs after this function has returned, so it keeps its own copy of the maker instead of
        // the local reference.
        s.make = [make = m, p] {
            eng::GameObject* pad = button(make, p, "BotonMando", kPadSwitch, {96, 96}, "button_round", "A");
            pad->addWith<PadSwapButton>([&](PadSwapButton& b) {
                b.caption = eng::CompRef<eng::TextLabel>(pad->child("BotonMandoTexto")->get<eng::TextLabel>());
            });
            return pad;
        };
    });
}

void addGhost(SceneParts& parts, eng::GameObject* hud, const GameWorld& world) {
    const Maker& m = parts.make;
    using namespace fantasma;
    eng::GameObject* marcador =
        panel(m, hud, "MarcadorFantasma", {360, 1190}, kMarkerSize, false, "panel_small");
    // The box is 130 by 54 inside a 150 by 64 marker, a margin of 10 at the sides and 5 above and
    // below.
    bindText(label(m, marcador, "TextoMarcadorFantasma", {360, 1190}, "best", look::kSmallSize,
                   {kMarkerSize.x - 20, kMarkerSize.y - 10}, look::kInk),
             "mejorFantasma");
    marcador->setActive(false);

    // The banner of a replay, under the counters.
    eng::GameObject* holder = m("AvisoRepeticion", hud);
    holder->ui = true;
    eng::GameObject* aviso =
        panel(m, holder, "PanelAvisoRepeticion", {360, 165}, {580, 64}, false, "panel_small");
    bindText(label(m, aviso, "TextoAvisoRepeticion", {360, 165}, "Replay · tap to leave", look::kSmallSize,
                   {550, 54}, look::kInk),
             "repeticionAviso");
    aviso->setActive(false);
    // On the holder, which stays active, and not on the banner, which starts switched off.
    holder->addWith<ReplayNotice>([&](ReplayNotice& a) { a.notice = aviso; });

    // The ghost itself, in the world just under the character.
    Maker wm = Maker::of(*world.world);
    eng::GameObject* g = wm("Fantasma", world.root);
    auto* s = g->add<eng::Sprite>();
    s->sprite = "player1";
    // Copied once, at build time: a later change to the character's sprite size does not reach the
    // ghost.
    s->size = world.player->get<eng::Sprite>()->size;
    // 19 against the character's 20.
    s->sortingOrder = static_cast<int>(kOrder);
    s->color = Ghost::kTint;
    // Only the sprite is hidden. The object stays active along with its Ghost component, which is
    // why the label below is switched off separately.
    s->visible = false;
    // "best" over its head, in the world with it.
    eng::GameObject* etiqueta = wm("EtiquetaFantasma", g);
    // Measured from the sprite's centre, whose top is at 0.5 of the height: a sprite 2 units tall
    // has its top at 1 and the label at 1.24.
    etiqueta->setLocalPosition({0, s->size.y * 0.62f, 0});
    auto* l = etiqueta->add<eng::TextLabel>();
    l->text = "best";
    l->fontSize = 30;  // reference pixels, wherever a label sits
    l->box = {160, 40};
    l->color = {0.85f, 0.95f, 1.0f, 0.85f};
    bindText(etiqueta, "mejorFantasma");
    etiqueta->setActive(false);
    g->addWith<Ghost>([&](Ghost& f) {
        f.marker = marcador;
        f.tag = etiqueta;
    });
}

}  // namespace cumulo::content

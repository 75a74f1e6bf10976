// The menus of a run: the pause panel, the leave-run question, the resume
// countdown, and the ways from a run back to the main menu.
#include "content/main_menu.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/paneles.h"
#include "game/menus/pausa.h"

namespace cumulo::content::menus {

namespace {

using eng::Vec2;

namespace pausa {
constexpr Vec2 kCard{360, 640}, kCardSize{580, 620};
constexpr Vec2 kTitle{360, 420};
constexpr Vec2 kResume{360, 600}, kLeave{360, 760}, kButtonSize{440, 124};
}  // namespace pausa

namespace confirmar {
// Over the pause card, and larger than it, so no edge of it shows around.
constexpr Vec2 kCard{360, 640}, kCardSize{600, 640};
constexpr Vec2 kQuestion{360, 470};
constexpr Vec2 kWarning{360, 580};
// Stacked, so the longer answer ("Keep going") has the card's width.
constexpr Vec2 kYes{360, 720}, kNo{360, 842}, kButtonSize{420, 110};
}  // namespace confirmar

namespace cuenta {
constexpr Vec2 kAt{360, 600};
constexpr float kSize = 260;
}  // namespace cuenta

}  // namespace

PauseMenu buildPause(SceneParts& parts, const RunScreens& run, const GameWorld& world) {
    eng::GameObject* ui = run.hud;
    const Maker& m = parts.make;
    eng::GameObject* botonPausa = run.pauseButton;

    eng::GameObject* panelPause;
    eng::GameObject* reanudar;
    eng::GameObject* salirPartida;
    {
        using namespace pausa;
        panelPause = panel(m, ui, "PanelMenuP", kCard, kCardSize);
        bindText(label(m, panelPause, "TituloPausa", kTitle, "Pause", look::kTitleSize, {440, 90}, look::kInk),
                 "pausa");
        reanudar =
            button(m, panelPause, "BotonReanudar", kResume, kButtonSize, "button_green", "Resume", "icon_play");
        bindText(reanudar->child("BotonReanudarTexto"), "reanudar");
        salirPartida =
            button(m, panelPause, "BotonSalirPartida", kLeave, kButtonSize, "button_red", "Exit", "icon_back");
        bindText(salirPartida->child("BotonSalirPartidaTexto"), "salirP");
    }
    eng::GameObject* panelConfirmar;
    eng::GameObject* si;
    eng::GameObject* no;
    {
        using namespace confirmar;
        panelConfirmar = panel(m, ui, "PanelConfirmarSalir", kCard, kCardSize);
        bindText(label(m, panelConfirmar, "TextoSeguroSalir", kQuestion, "Are you sure?", look::kTitleSize,
                       {520, 100}, look::kInk),
                 "seguroSalir");
        bindText(label(m, panelConfirmar, "TextoPerderaProgreso", kWarning, "You will lose your progress",
                       look::kSmallSize, {520, 100}, look::kInk),
                 "perderaProgressr");
        si = button(m, panelConfirmar, "BotonConfirmarSalir", kYes, kButtonSize, "button_red", "Exit");
        bindText(si->child("BotonConfirmarSalirTexto"), "salirP");
        no = button(m, panelConfirmar, "BotonCancelarSalir", kNo, kButtonSize, "button_green", "Continue");
        bindText(no->child("BotonCancelarSalirTexto"), "seguir");
        panelConfirmar->get<eng::Panel>()->firstFocus = eng::ObjRef(no);  // staying is the safe answer
    }
    // The digit label itself carries the countdown, so its text reads under its own name.
    eng::GameObject* contador =
        label(m, ui, "ImageContador", cuenta::kAt, "", cuenta::kSize, {400, 300}, look::kGold);
    eng::CompRef<eng::TextLabel> digito(contador->get<eng::TextLabel>());
    contador->addWith<ContarPausa>([&](ContarPausa& c) { c.txt = digito; });

    auto wire = [&](PausePlay& p, bool pausa) {
        p.pausa = pausa;
        p.panelPause = panelPause;
        p.PanelPlay = botonPausa;
        p.Contador = contador;
    };
    botonPausa->addWith<PausePlay>([&](PausePlay& p) { wire(p, true); });
    reanudar->addWith<PausePlay>([&](PausePlay& p) { wire(p, false); });
    salirPartida->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = panelConfirmar; });
    no->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = panelConfirmar; });
    // BotonConfirmarSalir's way home is wired once the main menu exists (wireRunExits).

    panelPause->setActive(false);
    panelConfirmar->setActive(false);
    contador->setActive(false);

    // The run's back key lives in the world, so it exists only during a run.
    world.backKey->add<ControlAtras>();
    // Under the pause panels while the world lives; its keys steer, so no focus.
    world.backKey->add<eng::Panel>()->focusable = false;
    return {.panel = panelPause, .confirm = panelConfirmar, .leave = si, .countdown = contador};
}

void wireRunExits(const RunScreens& run, const PauseMenu& pause, const MainMenu& menu) {
    eng::CompRef<eng::AudioSource> sonido(menu.backSound->get<eng::AudioSource>());
    eng::GameObject* over = run.gameOver;
    over->addWith<AtrasMenuPerdio>([&](AtrasMenuPerdio& a) {
        a.panelDesativar = over;
        a.PanelActivar = menu.panel;
        a.audio = sonido;
    });
    // The in-run interface goes with the world; the pause button must be
    // back for the next run. First: the tap reaches no switch after the one
    // that hides this control's panel.
    pause.leave->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar2 = run.pauseButton; });
    pause.leave->addWith<ActivarDesativar>([&](ActivarDesativar& a) {
        a.activar = menu.panel;
        a.desativar = pause.confirm;
        a.desativar2 = pause.panel;
        a.irToMenuP = true;
    });
}

}  // namespace cumulo::content::menus

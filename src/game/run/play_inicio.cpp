#include "game/run/play_inicio.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/replay/replay_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void PlayInicio::onStart() {
    if (PanelMenu) animacionJugar = eng::CompRef<eng::Animator>(PanelMenu->get<eng::Animator>());
}

// The menu is back (game over, a run left from the pause panel, or a replay
// left in its lead-in): no run is on its way, so no world may follow.
void PlayInicio::onActivated() {
    cancelInvoke("ActivarGame");
    DesbloquearMenu();
}

void PlayInicio::onTapped() {
    // ResetGame sets jugando, so taps during the lead-in and the run are ignored.
    if (game().partidaActual.jugando) return;
    BloquearMenu();
    if (eng::Animator* a = animacionJugar.get()) a->setTrigger("Jugar");
    if (fondoEfect) {
        fondoEfect->setActive(false);
        fondoEfect->setActive(true);  // restarts its effect
    }
    game().partidaActual.ResetGame();
    // The run's seed, and the recording of its input, start with the tap.
    replayState().runSeed.start();
    replayState().runStarted();
    invoke(&PlayInicio::ActivarGame, kLeadIn, "ActivarGame");
}

void PlayInicio::BloquearMenu() {
    // The menu animates away for the lead-in: none of its controls may act
    // (open settings, count an action, prompt or advertise) over the run.
    eng::GameObject* menu = PanelMenu.get();
    if (!menu) return;
    std::vector<eng::GameObject*> stack{menu};
    while (!stack.empty()) {
        eng::GameObject* o = stack.back();
        stack.pop_back();
        if (auto* c = o->get<eng::Control>(); c && c->interactable) {
            c->interactable = false;
            bloqueados.emplace_back(c);
        }
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
}

void PlayInicio::DesbloquearMenu() {
    for (auto& ref : bloqueados)
        if (eng::Control* c = ref.get()) c->interactable = true;
    bloqueados.clear();
}

void PlayInicio::ActivarGame() {
    // The run this lead-in was for is over: a world now would have no run.
    if (!game().partidaActual.jugando) return;
    if (Game) eng::scene().instantiate(*Game, {0, 0, 0});
    if (PanelMenu) PanelMenu->setActive(false);
}

}  // namespace cumulo

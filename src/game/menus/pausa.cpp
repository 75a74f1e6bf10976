#include "game/menus/pausa.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/menus/pause_request.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void Pausar(eng::GameObject* panelPause, eng::GameObject* contador, eng::GameObject* botonPausa) {
    requestPause();
    game().pendingPause = false;  // whatever paused, nothing is left waiting
    if (panelPause) panelPause->setActive(true);
    if (contador) contador->setActive(false);  // a countdown in progress stops with it
    if (botonPausa) botonPausa->setActive(false);
}

void Reanudar(eng::GameObject* panelPause, eng::GameObject* contador, eng::GameObject* botonPausa) {
    if (panelPause) panelPause->setActive(false);
    if (botonPausa) botonPausa->setActive(true);
    // The time scale stays 0: the countdown's last step sets it back.
    if (contador) contador->setActive(true);
}

// ---- PausePlay ---------------------------------------------------------------

void PausePlay::onTapped() { PausaPlay(); }

void PausePlay::PausaPlay() {
    if (pausa)
        Pausar(panelPause.get(), Contador.get(), PanelPlay.get());
    else
        Reanudar(panelPause.get(), Contador.get(), PanelPlay.get());
}

// ---- ContarPausa -------------------------------------------------------------

void ContarPausa::onActivated() { startRoutine(Contar()); }

eng::Routine ContarPausa::Contar() {
    for (const char* digito : {"3", "2", "1"}) {
        if (eng::TextLabel* l = txt.get()) l->text = digito;
        co_await eng::waitRealtime(kPaso);
    }
    if (eng::TextLabel* l = txt.get()) l->text.clear();
    releasePause();
    gameObject()->setActive(false);
}

// ---- ControlAtras ------------------------------------------------------------

eng::GameObject* ControlAtras::FindInActiveObjectByName(const std::string& name) {
    return eng::scene().findAnyByName(name);  // hidden objects never match
}

void ControlAtras::Buscar() {
    panelPause = FindInActiveObjectByName("PanelMenuP");
    butonPause = FindInActiveObjectByName("ImagePause");
    Contador = FindInActiveObjectByName("ImageContador");
    panelConfirmar = FindInActiveObjectByName("PanelConfirmarSalir");
    personaje = FindInActiveObjectByName("PlayerJugador1");
    buscado_ = true;
}

// Alive again but the character not yet shown: the quarter second of a revival.
bool ControlAtras::Regresando() const {
    return game().partidaActual.conVida && personaje && !personaje->activeSelf();
}

void ControlAtras::onStart() {
    Buscar();
    // The window went away during the lead-in: the run starts paused.
    if (game().pendingPause) PausarSiJuega();
}

bool ControlAtras::onBack() {
    if (panelConfirmar && panelConfirmar->activeSelf()) {
        panelConfirmar->setActive(false);
    } else if (panelPause && panelPause->activeSelf()) {
        Reanudar(panelPause.get(), Contador.get(), butonPause.get());
    } else if (game().partidaActual.jugando && game().partidaActual.conVida) {
        Pausar(panelPause.get(), Contador.get(), butonPause.get());
    }
    return true;  // the run's: no menu under it hears the back key
}

bool ControlAtras::onPause() {
    // The leave-run question stays until it is answered or backed out of.
    if (panelConfirmar && panelConfirmar->activeSelf()) return true;
    return onBack();
}

void ControlAtras::onFrame() {
    if (!game().pendingPause) return;
    // Died first: the death card holds by itself. Or the run is over (a
    // replay left this frame) and its world goes at the frame's end,
    // taking the pause panel with it: a pause now would outlive both.
    if (!game().partidaActual.conVida || !game().partidaActual.jugando)
        game().pendingPause = false;
    else
        PausarSiJuega();  // the character is back (or still on its way)
}

bool ControlAtras::PausarSiJuega() {
    if (!buscado_) Buscar();
    // Already paused (or asking to leave): a focus loss must not resume.
    if ((panelConfirmar && panelConfirmar->activeSelf()) || (panelPause && panelPause->activeSelf())) {
        game().pendingPause = false;
        return false;
    }
    if (!game().partidaActual.conVida || !game().partidaActual.jugando) return false;
    if (Regresando()) {
        game().pendingPause = true;
        return false;
    }
    Pausar(panelPause.get(), Contador.get(), butonPause.get());
    return true;
}

bool PausarPorFoco() {
    eng::Engine* e = eng::Engine::current();
    if (!e) return false;
    for (eng::Behaviour* b : e->scene().behaviours()) {
        auto* ca = dynamic_cast<ControlAtras*>(b);
        if (!ca || ca->isDead() || !ca->isActiveAndEnabled()) continue;
        return ca->PausarSiJuega();
    }
    // No run world: between the play tap and the world's creation the run is
    // already under way.
    if (game().partidaActual.jugando) game().pendingPause = true;
    return false;
}

void windowFocusLost() {
    if (eng::Engine* e = eng::Engine::current()) e->time().focused = false;
    PausarPorFoco();
}

void windowFocusBack() {
    if (eng::Engine* e = eng::Engine::current()) e->time().focused = true;
}

}  // namespace cumulo

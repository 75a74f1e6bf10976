#include "game/menus/pausa.h"

#include "engine/engine.h"
#include "game/menus/tecla_atras.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void Pausar(eng::GameObject* panelPause, eng::GameObject* contador, eng::GameObject* botonPausa) {
    eng::time().timeScale = 0;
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
    eng::time().timeScale = 1;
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
    buscado_ = true;
}

void ControlAtras::onStart() { Buscar(); }

void ControlAtras::onFrame() {
    if (!TeclaAtras()) return;
    if (panelConfirmar && panelConfirmar->activeSelf()) {
        panelConfirmar->setActive(false);
        return;
    }
    if (panelPause && panelPause->activeSelf()) {
        Reanudar(panelPause.get(), Contador.get(), butonPause.get());
        return;
    }
    if (PartidaActual::conVida) Pausar(panelPause.get(), Contador.get(), butonPause.get());
}

bool ControlAtras::PausarSiJuega() {
    if (!buscado_) Buscar();
    // Already paused (or asking to leave): a focus loss must not resume.
    if (panelConfirmar && panelConfirmar->activeSelf()) return false;
    if (panelPause && panelPause->activeSelf()) return false;
    if (!PartidaActual::conVida) return false;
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
    return false;
}

}  // namespace cumulo

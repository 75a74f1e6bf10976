/*
 * Opens and closes menu panels in answer to taps, the back key and a timer. The two menu back
 * handlers return false and change nothing while a run is in play. The introduction shows at start
 * only until its confirmation has set hasJugado in the saved record. Panel references may be
 * empty, so each is tested before use.
 */
#include "game/menus/paneles.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {
void sonar(const eng::CompRef<eng::AudioSource>& audio) {
    if (eng::AudioSource* a = audio.get(); a && game().configEstatic.isSonido) a->play();
}
}  // namespace

void IrToInicio::onTapped() {
    if (panelActivar) panelActivar->setActive(true);
    if (PanelDesativar) PanelDesativar->setActive(false);
}

void Salir::onTapped() { eng::engine().platform().quit(); }

bool Atras::onBack() {
    if (game().partidaActual.jugando) return false;
    // The exit question sits after panel6: a sub-panel opened above it closes first.
    const eng::ObjRef* orden[] = {&panel1, &panel2, &panel3, &panel4, &panel5, &panel6, &panelSalir, &panel7};
    bool cerrado = false;
    // One press closes one panel: with panel2 and panel6 both open, panel2 goes first and panel6
    // waits for the next press. Closing panelSalir also sets cerrado, so the same press does not
    // open it again below.
    for (const eng::ObjRef* p : orden) {
        if (*p && (*p)->activeSelf()) {
            (*p)->setActive(false);
            cerrado = true;
            break;
        }
    }
    if (!cerrado && panelSalir) panelSalir->setActive(true);
    sonar(audio);
    return true;
}

bool AtrasMenuPerdio::onBack() {
    if (game().partidaActual.jugando) return false;
    sonar(audio);
    if (PanelActivar) PanelActivar->setActive(true);
    if (panelDesativar) panelDesativar->setActive(false);
    return true;
}

void InactivarTime::onActivated() {
    // Earlier invocations stay pending on purpose: one from a previous showing
    // may hide the panel sooner than `segundos` after this one.
    invoke(&InactivarTime::Inactivar, segundos, "Inactivar");
}

void InactivarTime::Inactivar() { gameObject()->setActive(false); }

void IntroAGame::onStart() {
    // The component removes itself whether or not it shows the panel, so the check is made once.
    if (game().partidaActual.jugando || game().saveLoad.datos->hasJugado) {
        gameObject()->remove(this);
        return;
    }
    MostrarIntro();
}

void IntroAGame::MostrarIntro() {
    if (panelIntro) panelIntro->setActive(true);
    gameObject()->remove(this);
}

void ConfirmarIntrucion::onTapped() {
    game().saveLoad.datos->hasJugado = true;
    game().saveLoad.SaveDataG();
}

bool CloseOnBack::onBack() {
    gameObject()->setActive(false);
    return false;
}

}  // namespace cumulo

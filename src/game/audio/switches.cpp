/*
 * Connects the two audio switches and the effect players to the live settings. Activation shows
 * the icon for the current setting; a tap flips it, swaps the icons, and copies the value to the
 * saved record.
 */
#include "game/audio/switches.h"

#include "game/game_state.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

void show(const eng::ObjRef& on, const eng::ObjRef& off, bool value) {
    if (on) on->setActive(value);
    if (off) off->setActive(!value);
}

}  // namespace

void BotonMusica::onActivated() { show(conMusica, sinMusica, game().configEstatic.ismusica); }

void BotonMusica::onTapped() {
    bool nuevo = !game().configEstatic.ismusica;
    show(conMusica, sinMusica, nuevo);
    game().configEstatic.ismusica = nuevo;
    // The record takes the value before SaveDataEvaluador(), which is passed nothing.
    game().saveLoad.evaluador->isMusica = nuevo;
    game().saveLoad.SaveDataEvaluador();
}

void BotonEfectMusic::onActivated() { show(conMusica, sinMusica, game().configEstatic.isSonido); }

void BotonEfectMusic::onTapped() {
    bool nuevo = !game().configEstatic.isSonido;
    show(conMusica, sinMusica, nuevo);
    game().configEstatic.isSonido = nuevo;
    game().saveLoad.evaluador->isSonido = nuevo;
    game().saveLoad.SaveDataEvaluador();
}

// The switch is read at play time, so turning it off leaves sounds already started alone.
void playEffect(eng::AudioSource* audio) {
    if (audio && game().configEstatic.isSonido) audio->play();
}

void SonarEfectStar::onActivated() { playEffect(audio.get()); }

void SonarTocar::onTapped() { playEffect(audio.get()); }

}  // namespace cumulo

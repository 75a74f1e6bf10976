#include "game/audio/switches.h"

#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

namespace {

void show(const eng::ObjRef& on, const eng::ObjRef& off, bool value) {
    if (on) on->setActive(value);
    if (off) off->setActive(!value);
}

}  // namespace

void BotonMusica::onActivated() { show(conMusica, sinMusica, ConfigEstatic::ismusica); }

void BotonMusica::onTapped() {
    bool nuevo = !ConfigEstatic::ismusica;
    show(conMusica, sinMusica, nuevo);
    ConfigEstatic::ismusica = nuevo;
    SaveLoad::evaluador->isMusica = nuevo;
    SaveLoad::SaveDataEvaluador();
}

void BotonEfectMusic::onActivated() { show(conMusica, sinMusica, ConfigEstatic::isSonido); }

void BotonEfectMusic::onTapped() {
    bool nuevo = !ConfigEstatic::isSonido;
    show(conMusica, sinMusica, nuevo);
    ConfigEstatic::isSonido = nuevo;
    SaveLoad::evaluador->isSonido = nuevo;
    SaveLoad::SaveDataEvaluador();
}

void playEffect(eng::AudioSource* audio) {
    if (audio && ConfigEstatic::isSonido) audio->play();
}

void SonarEfectStar::onActivated() { playEffect(audio.get()); }

void SonarTocar::onTapped() { playEffect(audio.get()); }

}  // namespace cumulo

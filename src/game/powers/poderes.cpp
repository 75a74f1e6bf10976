#include "game/powers/poderes.h"

#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"

namespace cumulo {

void Poderes::onCreated() {
    if (eng::GameObject* o = eng::scene().find("FollowCam")) cam = o->get<eng::FollowCamera>();
}

void Poderes::onFrame() {
    if (enCurso) return;
    IniciarPoder();
    enCurso = true;
    if (miniRocket) miniRocket->setActive(true);
}

void Poderes::onDestroyed() {
    // The world can be torn down mid-power (leaving the run); the camera
    // outlives it and must not keep the power's framing into the menus.
    if (enCurso && cam && cam->bias < kBiasNormal) cam->bias = kBiasNormal;
}

void Poderes::IniciarPoder() {
    game().partidaActual.poderActivo = true;
    game().partidaActual.velocidadPoder = velocidadVuelo;
    if (cam) cam->bias = m_BiasY;
    if (tiempoPoder > 0) invoke(&Poderes::Finalizar, tiempoPoder, "Finalizar");
}

void Poderes::Finalizar() { BajarCamara(); }

void Poderes::BajarCamara() {
    // Test before stepping, no clamp: the bias ends at the first value >= 0.5.
    if (cam && cam->bias < kBiasNormal) {
        cam->bias += kPasoBias;
        invoke(&Poderes::BajarCamara, 0.05f, "BajarCamara");
        return;
    }
    if (_animator) _animator->setTrigger("Final");
    if (!isBurbuja) game().partidaActual.poderActivo = false;
    invoke(&Poderes::Desativar, 2.5f, "Desativar");
}

void Poderes::Desativar() {
    if (Completo) Completo->setActive(false);
    enCurso = false;
    if (isBurbuja) game().partidaActual.poderActivo = false;
}

void Poderes::QuitarPoder() { RegularCam(); }

void Poderes::RegularCam() {
    // An early end supersedes the timed end: a stale Finalizar or Desativar
    // would otherwise clear the immunity of a power started in the meantime,
    // or switch off this power's object after it had started again.
    cancelInvoke("Finalizar");
    cancelInvoke("BajarCamara");
    cancelInvoke("Desativar");
    if (cam && cam->bias < kBiasNormal) {
        cam->bias += kPasoBias;
        invoke(&Poderes::RegularCam, 0.01f, "RegularCam");
        return;
    }
    if (Completo) Completo->setActive(false);
    enCurso = false;
    game().partidaActual.poderActivo = false;
}

}  // namespace cumulo

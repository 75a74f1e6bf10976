#pragma once
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// Runs one power from start to end: immunity and the power's climb speed
// through the run state, the follow camera's framing, the wind-down.
// The power starts on the first frame its object is active and not running.
class Poderes : public eng::Cloneable<Poderes, eng::Behaviour> {
public:
    // Framing the scene keeps outside powers; the camera loops step back to it.
    static constexpr float kBiasNormal = 0.5f;
    static constexpr float kPasoBias = 0.1f;

    eng::CompRef<eng::FollowCamera> cam;  // looked up on creation
    float velocidadVuelo = 8.2f;
    int velocidadHorizontal = 10;  // scene data; nothing reads it
    eng::CompRef<eng::Animator> _animator;
    eng::ObjRef Completo;
    eng::ObjRef miniRocket;
    float tiempoPoder = 5.0f;
    float m_BiasY = -0.5f;
    bool isBurbuja = false;

    void onCreated() override;
    void onFrame() override;
    void onDestroyed() override;

    void IniciarPoder();
    void Finalizar();
    void Desativar();
    void QuitarPoder();
    void RegularCam();

    // The power has started and is not over.
    bool isEnCurso() const { return enCurso; }

private:
    void BajarCamara();

    bool enCurso = false;
};

}  // namespace cumulo

#pragma once
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace cumulo {

// Counts taps of the first touch; two within the reset time fire a banked
// power (one of the three at random) and show the in-run powers panel.
class ActivarPoder : public eng::Cloneable<ActivarPoder, eng::Behaviour> {
public:
    // Every ended touch clears the count this long after (scaled seconds).
    static constexpr float kTiempoReinicio = 0.3f;

    eng::ObjRef poder1, poder2, poder3;
    eng::ObjRef Efect;
    eng::ObjRef Limpiador;

    void onStart() override;
    void onFrame() override;
    void onDeactivated() override;

    void DesativarEfect();

    int tapCountActual() const { return tapCount; }

private:
    void ActictivarPoder();
    eng::Routine Countdown();
    void AplicarReinicios();

    int tapCount = 0;
    eng::ObjRef cantidadPoderes;
    bool movioT = false;
    // The current touch began on an interface control: its tap is the
    // control's, not the play field's.
    bool toqueEnControl = false;
    // When each pending counter reset falls due (scaled time), oldest first.
    std::vector<double> reinicios;
};

}  // namespace cumulo

#pragma once
// The replay features' controls and the ghost.
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// "BotonDiario" / the daily card's play control: starts today's run, whose
// seed comes from the local date alone.
class PlayDaily : public eng::Cloneable<PlayDaily, eng::Behaviour> {
public:
    eng::ObjRef play;    // the play control (carries PlayInicio)
    eng::ObjRef cerrar;  // the card to close as the run starts
    void onTapped() override;
};

// The daily card: today's best and the streak, written when it opens.
class DailyCard : public eng::Cloneable<DailyCard, eng::Behaviour> {
public:
    eng::CompRef<eng::TextLabel> mejor;
    eng::CompRef<eng::TextLabel> racha;
    eng::CompRef<eng::TextLabel> fecha;
    void onActivated() override;
};

// The back key on the daily card closes it. The main menu's own back key
// runs first and, seeing none of its panels open, asks whether to quit: that
// question is taken back in the same frame, before it is ever drawn.
class DailyBackKey : public eng::Cloneable<DailyBackKey, eng::Behaviour> {
public:
    eng::ObjRef salir;  // the main menu's exit question
    void onFrame() override;
};

// "BotonRepeticion" on the game-over card: plays the last run again.
class WatchReplay : public eng::Cloneable<WatchReplay, eng::Behaviour> {
public:
    eng::ObjRef panelDesativar;  // the game-over card
    void onTapped() override;
};

// Over the run while a replay plays: shows `aviso` ("tap to leave").
class ReplayNotice : public eng::Cloneable<ReplayNotice, eng::Behaviour> {
public:
    eng::ObjRef aviso;
    void onFrame() override;
};

// The ghost switch in the settings.
class GhostButton : public eng::Cloneable<GhostButton, eng::Behaviour> {
public:
    eng::ObjRef con;  // shown while the ghost flies
    eng::ObjRef sin;
    void onActivated() override;
    void onTapped() override;

private:
    void Mostrar();
};

// In the world: a see-through copy of the character where the best run was
// at the same moment of its run, and a small marker at the screen's edge
// while that place is off screen.
class Ghost : public eng::Cloneable<Ghost, eng::Behaviour> {
public:
    static constexpr float kAlpha = 0.4f;
    eng::ObjRef marcador;  // interface object: shown at the top or bottom edge
    // Reference pixels from the top and bottom edges, clear of the counters.
    float margenArriba = 170;
    float margenAbajo = 190;
    void onFrame() override;
    void onDeactivated() override;

private:
    void Ocultar();
};

}  // namespace cumulo

#pragma once
// Panel switches, the menus' back keys, the self-hiding panel and the
// one-time instructions.
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// Shows one panel and hides another.
class IrToInicio : public eng::Cloneable<IrToInicio, eng::Behaviour> {
public:
    eng::ObjRef panelActivar;
    eng::ObjRef PanelDesativar;

    void onTapped() override;
};

// Quits the application.
class Salir : public eng::Cloneable<Salir, eng::Behaviour> {
public:
    void onTapped() override;
};

// The back key on the main menu: closes the first open sub-panel or, with
// none open, opens the exit question.
class Atras : public eng::Cloneable<Atras, eng::Behaviour> {
public:
    eng::ObjRef panel1;
    eng::ObjRef panel2;
    eng::ObjRef panel3;
    eng::ObjRef panel4;
    eng::ObjRef panel5;
    eng::ObjRef panelSalir;
    eng::ObjRef panel6;
    eng::ObjRef panel7;
    eng::CompRef<eng::AudioSource> audio;

    bool onBack() override;
};

// The back key on the game-over panel: back to the main menu.
class AtrasMenuPerdio : public eng::Cloneable<AtrasMenuPerdio, eng::Behaviour> {
public:
    eng::ObjRef panelDesativar;
    eng::ObjRef PanelActivar;
    eng::CompRef<eng::AudioSource> audio;

    bool onBack() override;
};

// Hides its own object `segundos` game seconds after each showing.
class InactivarTime : public eng::Cloneable<InactivarTime, eng::Behaviour> {
public:
    float segundos = 5;

    void onActivated() override;
    void Inactivar();
};

// Shows the instructions when it starts, until the player has confirmed them once.
class IntroAGame : public eng::Cloneable<IntroAGame, eng::Behaviour> {
public:
    eng::ObjRef panelIntro;

    void onStart() override;
    void MostrarIntro();
};

// The instructions' confirmation: remembered in the save file at once.
class ConfirmarIntrucion : public eng::Cloneable<ConfirmarIntrucion, eng::Behaviour> {
public:
    void onTapped() override;
};

// A pop-up card that the back key closes as well as its own button; the
// panel under it hears the same press (the main menu's back key closes the
// shop the card came from), so no card is left floating over the menu.
class CloseOnBack : public eng::Cloneable<CloseOnBack, eng::Behaviour> {
public:
    bool onBack() override;
};

}  // namespace cumulo

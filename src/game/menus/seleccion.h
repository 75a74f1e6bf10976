#pragma once
// Character selection and the coin shop.
#include <cstdint>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// A character's card: a tap previews that character and shows its panel.
class TocarPlayer : public eng::Cloneable<TocarPlayer, eng::Behaviour> {
public:
    eng::ObjRef playerActivar;
    eng::ObjRef playerDesativar;
    eng::ObjRef panelActivar;
    eng::ObjRef panelDesativar;
    eng::ObjRef ChechActivar;
    eng::ObjRef CheckDesativar;
    std::int32_t playerSelect1 = 0;

    void onTapped() override;
    void onActivated() override;

private:
    void Previsualizar();
};

// Chooses this control's character and saves the choice.
class ButtonSeleccionar : public eng::Cloneable<ButtonSeleccionar, eng::Behaviour> {
public:
    eng::ObjRef checkActivate;
    eng::ObjRef checkDesativar;
    eng::ObjRef buttonOcultar;
    eng::ObjRef buttonMostrar;
    std::int32_t playerSelect = 1;

    void onActivated() override;
    void onTapped() override;

private:
    void Marcar();
};

// Unlocks the second character for coins.
class DesbloquearPlayer : public eng::Cloneable<DesbloquearPlayer, eng::Behaviour> {
public:
    eng::ObjRef bUnlock;
    eng::ObjRef panelSinMonedas;
    static constexpr std::int32_t kPrecioInicial = 12000;  // the scene shows it on the button
    std::int32_t precio = kPrecioInicial;

    void onStart() override;
    void onFrame() override;
    void onTapped() override;

private:
    void OcultarSiDesbloqueado();
};

// Shows the chosen character's object and hides the other.
class SelectPl : public eng::Cloneable<SelectPl, eng::Behaviour> {
public:
    eng::ObjRef player1;
    eng::ObjRef player2;

    void onCreated() override;
    void onFrame() override;

private:
    void Cambiar();
};

// Switches an animator to the second character's animations when chosen.
class SelectPlayerGamen : public eng::Cloneable<SelectPlayerGamen, eng::Behaviour> {
public:
    eng::CompRef<eng::Animator> _animator;

    void onActivated() override;
};

// A shop item: coins into hearts and/or power charges.
class ItemByMonedas : public eng::Cloneable<ItemByMonedas, eng::Behaviour> {
public:
    static constexpr float kReaparecer = 0.1f;  // game seconds before the feedback shows again
    std::int32_t precio = 0;
    bool vida = true;
    bool poder = false;
    std::int32_t cantidad = 1;
    eng::ObjRef panelSinMonedas;
    eng::ObjRef panelMas;
    // A purchase closes `closes` while `closesOver` shows: the heart shop
    // opened from the death card goes back to the card, "Continue" ready.
    eng::ObjRef closes;
    eng::ObjRef closesOver;

    void onTapped() override;
    void DesativarMas();
    void ActivarMas();
};

}  // namespace cumulo

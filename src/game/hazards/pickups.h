#pragma once
// Coins, clouds, and the triggers that clean the world up or break hazards.
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// A collected coin counts once for the run; touching another coin or a cloud
// takes it out of play uncounted.
class Coin : public eng::Cloneable<Coin, eng::Behaviour> {
public:
    static constexpr float kEfectoVida = 1.0f;
    eng::TemplatePtr efect;
    void onContact(eng::GameObject& other) override;
};

// Gives a cloud one of eight looks and bursts it when the character flies through.
class ExplocionNubes : public eng::Cloneable<ExplocionNubes, eng::Behaviour> {
public:
    static constexpr float kEfectoVida = 5.0f;
    eng::TemplatePtr Esplocion;
    std::string nube1, nube2, nube3, nube4, nube5, nube6, nube7, nube8;
    void onStart() override;
    void onContact(eng::GameObject& other) override;
};

// Removes the clouds that reach it.
class DestruirNubes : public eng::Cloneable<DestruirNubes, eng::Behaviour> {
public:
    void onContact(eng::GameObject& other) override;
};

// Removes anything that reaches it.
class DestrutorTregger : public eng::Cloneable<DestrutorTregger, eng::Behaviour> {
public:
    void onContact(eng::GameObject& other) override;
};

// Blows up the hazards it touches; optionally one hit ends the running power.
class DestruirItemMalo : public eng::Cloneable<DestruirItemMalo, eng::Behaviour> {
public:
    static constexpr float kEfectoVida = 5.0f;
    eng::TemplatePtr Esplocion;
    eng::ObjRef Control;
    bool desativarPoderes = false;
    void onContact(eng::GameObject& other) override;
};

// Raises the boss flag while its object is active.
class IndicarBadActi : public eng::Cloneable<IndicarBadActi, eng::Behaviour> {
public:
    void onActivated() override;
    void onDeactivated() override;
    void onDestroyed() override;
};

}  // namespace cumulo

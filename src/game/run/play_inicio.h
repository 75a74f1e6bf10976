#pragma once
#include <vector>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// The play control of the main menu: resets the run and, after a short
// lead-in while the menu animates away, creates the game world.
class PlayInicio : public eng::Cloneable<PlayInicio, eng::Behaviour> {
public:
    static constexpr float kLeadIn = 1.5f;

    eng::ObjRef fondoEfect;
    eng::ObjRef PanelMenu;
    eng::TemplatePtr Game;

    void onStart() override;
    void onActivated() override;
    void onTapped() override;
    void ActivarGame();

private:
    void BloquearMenu();
    void DesbloquearMenu();

    eng::CompRef<eng::Animator> animacionJugar;
    // Controls of the menu switched off for the lead-in, to switch back on
    // when the menu shows again.
    std::vector<eng::CompRef<eng::Control>> bloqueados;
};

}  // namespace cumulo

#pragma once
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
    void onTapped() override;
    void ActivarGame();

  private:
    eng::CompRef<eng::Animator> animacionJugar;
};

}  // namespace cumulo

#pragma once
#include <string>

#include "engine/object.h"

namespace cumulo {

// The action counter on a menu control: every tap counts toward the rating
// prompt and, otherwise, toward the next interstitial advert.
class EvaluarSiAplica : public eng::Cloneable<EvaluarSiAplica, eng::Behaviour> {
public:
    eng::ObjRef panelEvaluar;  // the rating prompt; may be empty

    void onTapped() override;

private:
    void VerificarMostrarADS();
};

// The rate control on the rating prompt: ends the prompts for good and opens
// the game's store page.
class Evaluar : public eng::Cloneable<Evaluar, eng::Behaviour> {
public:
    eng::ObjRef panelEvaluar;
    std::string urlTienda;  // deployment setting, set by the scene

    void onTapped() override;
};

// A plain web link.
class AbrirWeb : public eng::Cloneable<AbrirWeb, eng::Behaviour> {
public:
    std::string url;

    void onTapped() override;
};

}  // namespace cumulo

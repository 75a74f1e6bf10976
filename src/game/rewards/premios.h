#pragma once
#include <string>

#include "engine/object.h"

namespace cumulo {

// The reward object of a rewarded video: grants when its object becomes
// active. It grants again on every new activation, so whatever shows it must
// hide it again afterwards.
class PremioEnable : public eng::Cloneable<PremioEnable, eng::Behaviour> {
public:
    bool corazon = false;
    bool poderes = false;
    bool coins = false;
    bool fechaCorazon = false;
    int cantidad = 0;

    void onActivated() override;

private:
    void Premio();
};

// A link control: opens a web page and grants its reward on the tap itself.
// Does nothing at all during a run.
class PremioPorURL : public eng::Cloneable<PremioPorURL, eng::Behaviour> {
public:
    bool corazon = false;
    bool poderes = false;
    bool coins = false;
    bool corazonFecha = false;
    bool faceboockFecha = false;
    bool youtubeFecha = false;
    int cantidad = 0;
    std::string url;

    void onTapped() override;

private:
    void ModificarUltimaFecha();
};

// Hides its own object while the chosen stored date (1 facebook, 2 youtube,
// 3 corazonByVideo) falls on today or later. A date more than a day ahead of
// the clock is taken as now (and saved so): the lock then ends at the next
// local day instead of at a date a wrong clock wrote. Once hidden it stops checking:
// it comes back only when something shows it again (the next start).
class OcultarByFechas : public eng::Cloneable<OcultarByFechas, eng::Behaviour> {
public:
    int validar = 1;

    void onFrame() override;
};

}  // namespace cumulo

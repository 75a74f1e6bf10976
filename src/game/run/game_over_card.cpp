/*
 * Lays the card out from one question, whether the badge is active, and gives the same result when
 * run again with nothing changed. The distance and the rows move to suit, and the line to the best
 * shows only for a gap above zero.
 */
#include "game/run/game_over_card.h"

#include <string>

#include "game/game_state.h"
#include "game/i18n/load_palabra.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void GameOverCard::Layout() {
    const bool record = badge && badge->activeSelf();
    if (eng::GameObject* d = distance.get()) {
        eng::Vec3 p = d->position();
        d->setPosition({p.x, record ? distanceY : distanceAloneY, p.z});
    }
    // Measured only once, since later positions may already include the rise and measuring them
    // again would add it twice.
    if (rowsY_.empty())
        for (const eng::ObjRef& r : rows) rowsY_.push_back(r ? r->position().y : 0);
    for (std::size_t i = 0; i < rows.size() && i < rowsY_.size(); ++i)
        if (eng::GameObject* r = rows[i].get()) {
            eng::Vec3 p = r->position();
            r->setPosition({p.x, rowsY_[i] - (record ? 0 : rowsRise), p.z});
        }
    eng::GameObject* line = toBest.get();
    if (!line) return;
    const long long gap =
        static_cast<long long>(game().saveLoad.datos->record) - game().partidaActual.recorridoActual;
    line->setActive(!record && gap > 0);
    if (record || gap <= 0) return;
    if (auto* l = line->get<eng::TextLabel>())
        l->text = textWith("aTuRecord", "{0} m to your best", {{"0", std::to_string(gap)}});
}

}  // namespace cumulo

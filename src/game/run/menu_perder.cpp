#include "game/run/menu_perder.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"

namespace cumulo {

void MenuPerder::onActivated() { startRoutine(Cuenta()); }

eng::Routine MenuPerder::Cuenta() {
    // Real time: a paused game must not hold the countdown; a player who is
    // away from the window does (it goes on when they are back).
    for (int n = 5; n >= 1; --n) {
        if (eng::TextLabel* l = txt.get()) l->text = std::to_string(n);
        if (!heartShop) {
            co_await eng::waitFocusedRealtime(1.0f);
            continue;
        }
        // Frame by frame, so the seconds under the shop are not counted. The
        // same test as a timed wait, so a card with no shop opened ends on
        // the same frame.
        double left = 1.0;
        double last = eng::time().focusedRealtime;
        while (left > kTimeEps) {
            co_await eng::nextFrame();
            const double now = eng::time().focusedRealtime;
            if (heartShop->activeInHierarchy())
                left = 1.0;  // its whole second once the shop closes
            else
                left -= now - last;
            last = now;
        }
    }
    if (eng::TextLabel* l = txt.get()) l->text = "";
    if (game().partidaActual.enVideo) {
        eng::debugLog("Envi");
        startRoutine(Cuenta());
        co_return;
    }
    eng::debugLog("else");
    FinDelJuego();
}

void MenuPerder::FinDelJuego() {
    gameObject()->setActive(false);
    if (menuP) menuP->setActive(true);
    if (pausa) pausa->setActive(true);
    game().partidaActual.jugando = false;
    if (eng::GameObject* world = eng::scene().findWithTag("GameJugando")) world->destroy();
    SumarSaturado(game().saveLoad.datos->coin, game().partidaActual.coins - game().partidaActual.coinsBanked);
    if (game().saveLoad.datos->record < game().partidaActual.recorridoActual) {
        if (newRecord) newRecord->setActive(true);
        game().saveLoad.datos->record = game().partidaActual.recorridoActual;
    } else if (newRecord) {
        newRecord->setActive(false);
    }
    game().saveLoad.SaveDataG();
    game().goals.runEnded();
}

void bankRunCoins() {
    PartidaActual& run = game().partidaActual;
    if (!run.jugando || run.conVida || game().saveLoad.congelado) return;
    if (run.coins <= run.coinsBanked) return;
    SumarSaturado(game().saveLoad.datos->coin, run.coins - run.coinsBanked);
    run.coinsBanked = run.coins;
    game().saveLoad.SaveDataG();
}

}  // namespace cumulo

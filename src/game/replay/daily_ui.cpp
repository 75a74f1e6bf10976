/*
 * Drives the daily card, the replay button, the settings switches and the ghost from the shared
 * ReplayState. Taps start a seeded daily run or a replay, both refused while either a run or a
 * replay is going on. The card's labels are filled in when it opens, whereas the notice and the
 * ghost are refreshed every frame.
 */
#include "game/replay/daily_ui.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/i18n/load_palabra.h"
#include "game/replay/replay_state.h"
#include "game/run/hud_counters.h"
#include "game/run/partida_actual.h"
#include "game/run/play_inicio.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"

namespace cumulo {

void PlayDaily::onTapped() {
    if (game().partidaActual.jugando || replayState().playing()) return;
    PlayInicio* p = play ? play->get<PlayInicio>() : nullptr;
    // Without a play control nothing may be touched: startRun fixes the run's day, and a forced
    // seed would be left with no run to use it.
    if (!p) return;
    // startRun also remembers today as the run's day, so a run that passes midnight is still
    // recorded under the date that seeded it.
    replayState().runSeed.force(replayState().dailyHistory.startRun());
    replayState().runSeed.markDaily(true);
    if (close) close->setActive(false);
    p->onTapped();
}

std::string fechaLarga(int year, int month, int day) {
    static const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
    // The month's name from the language's list, else the English one.
    std::string mes = month >= 1 && month <= 12 ? kMonths[month - 1] : std::to_string(month);
    // One comma-separated text for all months; the empty fallback means the language has no list.
    const std::string lista = textWith("meses", "", {});
    std::size_t from = 0;
    // Skips month - 1 commas: for month 3 it passes two and stops at the start of the third name.
    // A list that is too short ends in npos, which keeps the English name.
    for (int i = 1; i < month && from != std::string::npos; ++i) {
        from = lista.find(',', from);
        if (from != std::string::npos) ++from;
    }
    if (!lista.empty() && from != std::string::npos && month >= 1 && month <= 12) {
        // For the last name no comma follows; npos minus from is still a huge count, which substr
        // cuts to the end of the text.
        std::string name = lista.substr(from, lista.find(',', from) - from);
        if (!name.empty()) mes = name;
    }
    return textWith("formatoFecha", "{mes} {dia}, {anio}",
                    {{"dia", std::to_string(day)}, {"mes", mes}, {"anio", std::to_string(year)}});
}

void DailyCard::onActivated() {
    // Distances as everywhere else ("00053M"), the date as the language writes it.
    if (auto* l = best.get()) l->text = FormatoMetros(replayState().dailyHistory.todaysBest());
    if (auto* l = streak.get()) l->text = std::to_string(replayState().dailyHistory.streak());
    if (auto* l = date.get()) {
        auto c = eng::DateTime::Now().civil();
        l->text = fechaLarga(c.year, c.month, c.day);
    }
}

bool DailyBackKey::onBack() {
    // False leaves the key unhandled during a run; true below reports it as used.
    if (game().partidaActual.jugando) return false;
    if (eng::AudioSource* a = audio.get(); a && game().configEstatic.isSonido) a->play();
    gameObject()->setActive(false);
    return true;
}

void WatchReplay::onTapped() {
    if (game().partidaActual.jugando || replayState().playing()) return;
    // The run this card shows (also one just watched), else the last one saved.
    replay::Recording r;
    std::string why;
    const replay::Recording* shown = replayState().onCard();
    if (shown) {
        r = *shown;
    } else {
        bool missing = false;
        // On failure this tells an absent file from an unusable one through missing; for the
        // absent one the reason is written here, with the system's text for ENOENT.
        if (!readOwnedReplay(game().saveLoad.pathOf(ReplayState::kLastFile), r, why, missing)) {
            if (missing)
                why = game().saveLoad.pathOf(ReplayState::kLastFile) + ": cannot read: " + std::strerror(ENOENT);
            eng::debugLog("replay: " + why);
            return;
        }
    }
    if (card) card->setActive(false);
    // The last argument tells play whether the recording came from the card or from the file.
    if (!replayState().play(r, why, shown != nullptr)) eng::debugLog("replay: " + why);
}

void ReplayNotice::onFrame() {
    if (eng::GameObject* a = notice.get()) a->setActive(replayState().playing());
}

void GhostButton::onActivated() { show(); }

void GhostButton::onTapped() {
    // One class serves both switches: motion selects which setting is flipped, and show() must
    // pick by the same rule.
    GhostSettings& ghost = motion ? replayState().reducedMotion : replayState().ghostSettings;
    ghost.set(!ghost.enabled());
    show();
}

void GhostButton::show() {
    bool enabled = (motion ? replayState().reducedMotion : replayState().ghostSettings).enabled();
    if (on) on->setActive(enabled);
    if (off) off->setActive(!enabled);
}

void Ghost::hide() {
    // Hides the picture without deactivating the object, since onFrame has to keep running to show
    // it again.
    if (auto* s = gameObject()->get<eng::Sprite>()) s->visible = false;
    if (marker) marker->setActive(false);
    if (tag) tag->setActive(false);
}

void Ghost::onDeactivated() {
    if (marker) marker->setActive(false);
}

void Ghost::onFrame() {
    ReplayState& replays = replayState();
    const replay::Recording* best = replays.best();
    // The ghost flies only beside a live run that is being recorded, never over a replay, and
    // needs a best run with samples.
    if (!replays.ghostSettings.enabled() || replays.playing() || !replays.recording() || !best ||
        best->ghost.empty()) {
        hide();
        return;
    }
    // Where the best run was at this frame of its own run; gone once it ended.
    double at = static_cast<double>(replays.frame()) / replay::kGhostEvery;
    // Splits the position into a sample index and a fraction. If samples were 4 frames apart,
    // frame 10 would give 2.5: index 2, and f = 0.5 towards sample 3.
    auto i = static_cast<std::size_t>(at);
    // The last sample has no successor to blend with, so the ghost disappears on reaching it.
    if (i + 1 >= best->ghost.size()) {
        hide();
        return;
    }
    float f = static_cast<float>(at - static_cast<double>(i));
    const replay::GhostSample &a = best->ghost[i], &b = best->ghost[i + 1];
    eng::Vec3 p{a.x + (b.x - a.x) * f, static_cast<float>(a.y + (b.y - a.y) * f), 0};
    gameObject()->setPosition(p);
    auto* s = gameObject()->get<eng::Sprite>();
    if (s) {
        s->sprite = best->playerSelect == 2 ? "player2" : "player1";
        s->visible = true;
        s->color = kTint;
    }
    // Its tag, unless it flies right where the character is: the tag would
    // seem to name the player.
    if (tag) {
        eng::GameObject* pj = eng::scene().find("PlayerJugador1");
        // Distance on one axis is enough: 0.5 across and 0.9 up shows the tag, 0.5 and 0.7 hides
        // it. With no character in the scene it is shown.
        const bool apart =
            !pj || std::fabs(pj->position().x - p.x) > 0.6f || std::fabs(pj->position().y - p.y) > 0.8f;
        tag->setActive(apart);
    }
    eng::GameObject* m = marker.get();
    if (!m) return;
    eng::Camera* cam = eng::engine().mainCamera();
    if (!cam) return;
    eng::Engine& e = eng::engine();
    eng::Vec2 ref = e.screenToReference(cam->worldToScreen({p.x, p.y}));
    // The reference screen has y = 0 at the top. Only leaving it vertically brings up the marker;
    // sideways does not.
    bool above = ref.y<0, below = ref.y> eng::Engine::kRefHeight;
    m->setActive(above || below);
    if (above || below) {
        float y = above ? topMargin : eng::Engine::kRefHeight - bottomMargin;
        m->setPosition({std::clamp(ref.x, 80.0f, eng::Engine::kRefWidth - 80.0f), y, m->position().z});
    }
}

}  // namespace cumulo

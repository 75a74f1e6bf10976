#pragma once
// The replay features' controls and the ghost.
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// "BotonDiario" / the daily card's play control: starts today's run, whose
// seed comes from the local date alone.
class PlayDaily : public eng::Cloneable<PlayDaily, eng::Behaviour> {
public:
    eng::ObjRef play;   // the play control (carries PlayInicio)
    eng::ObjRef close;  // the card to close as the run starts
    void onTapped() override;
};

// A date as the language writes it ("June 1, 2026", "1 de junio de 2026").
std::string fechaLarga(int year, int month, int day);

// The daily card: today's best and the streak, written when it opens.
class DailyCard : public eng::Cloneable<DailyCard, eng::Behaviour> {
public:
    eng::CompRef<eng::TextLabel> best;
    eng::CompRef<eng::TextLabel> streak;
    eng::CompRef<eng::TextLabel> date;
    void onActivated() override;
};

// The back key on the daily card closes it (the card is the top panel: the
// main menu under it does not hear the press).
class DailyBackKey : public eng::Cloneable<DailyBackKey, eng::Behaviour> {
public:
    eng::CompRef<eng::AudioSource> audio;  // the back key's sound
    bool onBack() override;
};

// "BotonRepeticion" on the game-over card: plays the last run again.
class WatchReplay : public eng::Cloneable<WatchReplay, eng::Behaviour> {
public:
    eng::ObjRef card;  // the game-over card
    void onTapped() override;
};

// Over the run while a replay plays: shows `notice` ("tap to leave").
class ReplayNotice : public eng::Cloneable<ReplayNotice, eng::Behaviour> {
public:
    eng::ObjRef notice;
    void onFrame() override;
};

// The ghost switch in the settings.
class GhostButton : public eng::Cloneable<GhostButton, eng::Behaviour> {
public:
    eng::ObjRef on;  // shown while the ghost flies
    eng::ObjRef off;
    bool motion = false;  // the reduced-motion switch instead (on: less motion)
    void onActivated() override;
    void onTapped() override;

private:
    void show();
};

// In the world: a see-through copy of the character where the best run was
// at the same moment of its run, and a small marker at the screen's edge
// while that place is off screen.
class Ghost : public eng::Cloneable<Ghost, eng::Behaviour> {
public:
    static constexpr float kAlpha = 0.4f;
    // A ghostly blue-white, so it never reads as a second player.
    static constexpr eng::Color kTint{0.62f, 0.86f, 1.0f, kAlpha};
    eng::ObjRef marker;  // interface object: shown at the top or bottom edge
    eng::ObjRef tag;     // its "best" tag in the world, over its head
    // Reference pixels from the top and bottom edges, clear of the counters.
    float topMargin = 170;
    float bottomMargin = 190;
    void onFrame() override;
    void onDeactivated() override;

private:
    void hide();
};

}  // namespace cumulo

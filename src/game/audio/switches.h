#pragma once
// The music and sound-effect switches and the two sound-effect players.
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// The music switch. The tracks themselves follow at the controller's next check.
class BotonMusica : public eng::Cloneable<BotonMusica, eng::Behaviour> {
public:
    eng::ObjRef conMusica;  // shown while the music is on
    eng::ObjRef sinMusica;  // shown while it is off

    void onActivated() override;
    void onTapped() override;
};

// The sound-effects switch.
class BotonEfectMusic : public eng::Cloneable<BotonEfectMusic, eng::Behaviour> {
public:
    eng::ObjRef conMusica;  // shown while sound effects are on
    eng::ObjRef sinMusica;  // shown while they are off

    void onActivated() override;
    void onTapped() override;
};

// Plays its sound each time its object becomes active.
class SonarEfectStar : public eng::Cloneable<SonarEfectStar, eng::Behaviour> {
public:
    eng::CompRef<eng::AudioSource> audio;

    void onActivated() override;
};

// Plays its sound when its control is tapped.
class SonarTocar : public eng::Cloneable<SonarTocar, eng::Behaviour> {
public:
    eng::CompRef<eng::AudioSource> audio;

    void onTapped() override;
};

// Plays a sound effect if the live sound switch is on. Every effect of the
// game goes through this one rule.
void playEffect(eng::AudioSource* audio);

}  // namespace cumulo

#pragma once
// Small menu touches around the shop and the character screen: the price and
// the coins still missing on the not-enough-coins card, the locked card's
// padlock, the celebration of an unlock, and a control that taps another
// (the game-over card's "play again" taps the main menu's play control).
#include <string>
#include <utility>
#include <vector>

#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// On a buying control: when a tap finds too few coins, writes the price and
// the coins missing into the not-enough-coins card's two labels.
class ShowShortfall : public eng::Cloneable<ShowShortfall, eng::Behaviour> {
public:
    int precio = 0;
    eng::CompRef<eng::TextLabel> precioTexto;
    eng::CompRef<eng::TextLabel> faltaTexto;
    void onTapped() override;
    // The coins missing: "600" for a price of 1600 with 1000 coins.
    static std::string Falta(int precio, int coins);
    // The card's one sentence: "You need 600 more coins."
    static std::string Frase(int precio, int coins);
};

// An offer the player cannot afford now looks greyed out (every picture and
// text of its control), and comes back as soon as the coins are there.
class AffordableLook : public eng::Cloneable<AffordableLook, eng::Behaviour> {
public:
    static constexpr float kDim = 0.55f;  // brightness and opacity while short
    int precio = 0;
    void onLateFrame() override;
    bool dimmed() const { return dimmed_; }

private:
    bool dimmed_ = false;
    bool taken_ = false;
    // Each picture and text of the control with its own colour.
    std::vector<std::pair<eng::CompRef<eng::Sprite>, eng::Color>> sprites_;
    std::vector<std::pair<eng::CompRef<eng::TextLabel>, eng::Color>> labels_;
};

// Shows `bloqueado` while the second character is locked, every frame.
class ByUnlock : public eng::Cloneable<ByUnlock, eng::Behaviour> {
public:
    eng::ObjRef bloqueado;
    void onStart() override { Aplicar(); }
    void onFrame() override { Aplicar(); }

private:
    void Aplicar();
};

// While its object is shown, replays `fiesta` (and its sound) in the frame
// the second character becomes unlocked.
class UnlockCelebration : public eng::Cloneable<UnlockCelebration, eng::Behaviour> {
public:
    eng::ObjRef fiesta;
    eng::CompRef<eng::AudioSource> audio;
    void onActivated() override;
    void onFrame() override;

private:
    bool antes_ = false;
};

// A tap on this control taps every behaviour of `objetivo` too, once the
// tap's other work is done (a timed invocation with no delay): the same tap
// may first show the panel the target sits on. None of it happens when the
// same tap opened one of `unlessShown` (a prompt the player must answer
// first).
class ControlTap : public eng::Cloneable<ControlTap, eng::Behaviour> {
public:
    eng::ObjRef objetivo;
    std::vector<eng::ObjRef> unlessShown;
    void onTapped() override;
    void Tocar();
};

}  // namespace cumulo

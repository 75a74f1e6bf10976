#pragma once
// The binding tables: what each key and pad button means to the game. The
// window, the browser and the headless console all go through these, so a
// script's `key left` is the same press as the arrow key of a keyboard.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.h"

namespace plat {

// The actions of a key; none for a key the game does not use. An auto-repeat
// of a held key only moves a menu's focus again: steering, powers and
// confirming take one press each.
eng::ActionSet keyActions(SDL_Keycode key, bool repeat);

// The actions of a pad button, by its role: SDL names a button by its label
// where a pad's maker puts confirm on the east button, so A is confirm
// wherever it sits. `swapped` is the player's setting that trades A and B.
eng::ActionSet padButtonActions(SDL_GameControllerButton button, bool swapped);

// The left stick, as a d-pad: a push past the dead zone is one press of its
// direction (steer and navigate), held until the stick comes back inside
// the release zone; no repeat while held.
class PadStick {
public:
    static constexpr float kPress = 0.5f;    // of the full throw
    static constexpr float kRelease = 0.3f;  // hysteresis: a shaky thumb is not a second push

    // The stick's new position (-1..1 each way, y down); the presses it made.
    eng::ActionSet move(float x, float y);
    eng::ActionSet held() const { return held_; }
    void reset() { held_.clear(); }

private:
    eng::ActionSet held_;
};

// Console and test names: `key left`, `pad a`.
std::optional<SDL_Keycode> keyByName(std::string_view name);
std::optional<SDL_GameControllerButton> padButtonByName(std::string_view name);

// Keys and pad events of one frame into actions: edges into actionsDown,
// held state kept across frames.
class ActionBinder {
public:
    // True when the event is a key or pad event (consumed here).
    bool apply(const SDL_Event& ev, eng::InputState& in);
    // Focus loss: nothing stays held.
    void releaseAll(eng::InputState& in);
    eng::ActionSet held() const;
    bool swapped = false;

private:
    void refreshHeld(eng::InputState& in) const;
    PadStick stick_;
    float stickX_ = 0, stickY_ = 0;
    struct HeldKey {
        SDL_Keycode key;
        eng::ActionSet actions;
    };
    std::vector<HeldKey> keys_;
    std::vector<std::pair<int, eng::ActionSet>> buttons_;
};

}  // namespace plat
